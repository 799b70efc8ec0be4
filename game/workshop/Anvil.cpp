#include "game/workshop/Anvil.h"

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/workshop/HoverSlider.h"
#include "game/workshop/NPCAIclerk.h"
#include "game/workshop/SwordFlash.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Anvil)

namespace {

const engine::Vec3 kSliderOffset{0.0f, 3.5f, 4.0f};
// Blows fall at this share of the working time, from the start: six of them, whatever the time.
constexpr float kBlowShare = 0.18f;
constexpr float kHandBackDelay = 1.0f;

} // namespace

engine::Ref<engine::Node> Anvil::GetPosition(NPCAIclerk& clerk) {
    currenClerk.reset(&clerk);
    isCasting = true;
    return StandingPos;
}

void Anvil::onStart() {
    HoverSlider::spawnUnderHover(scene(), SliderPrefab, mySlider, sliderImg);
    if (Hammer) _HammerAnim.reset(Hammer->getComponent<engine::Animator>());
}

void Anvil::GiveItem(engine::SceneObject* obj) {
    if (!obj) return;
    if (_HammerAnim) _HammerAnim->setTrigger("ready");
    RecievedSword.reset(obj);
    obj->node().setParent(SwordPosition ? SwordPosition.get() : &node(), true);
    scene()
        .tweens()
        .jumpLocal(obj->node(), engine::Vec3(0.0f), 3.0f, 1, 0.3f, engine::Ease::InOutSine)
        .onComplete(*this, [this] { startWork(); });
}

void Anvil::startWork() {
    startTimer = true;
    invokeRepeating("HammerIt", 0.0f, Timer * kBlowShare);
}

void Anvil::HammerIt() {
    if (_HammerAnim) _HammerAnim->setTrigger("hit");
    if (!RecievedSword) return;
    if (auto* flash = RecievedSword->getComponent<SwordFlash>()) flash->ue1.invoke();
}

void Anvil::onUpdate() {
    if (!startTimer) {
        HoverSlider::show(mySlider, false);
        return;
    }
    HoverSlider::show(mySlider, true);
    placeSlider();
    currentTime += deltaTime();
    HoverSlider::setFill(sliderImg, currentTime / Timer);
    if (currentTime >= Timer) finishWork();
}

void Anvil::placeSlider() {
    HoverSlider::place(mySlider, scene().mainCamera(), node().position() + kSliderOffset);
}

void Anvil::finishWork() {
    currentTime = 0;
    startTimer = false;
    cancelInvoke("HammerIt");
    engine::Ref<engine::SceneObject> sword = RecievedSword;
    scene().tweens().delayedCall(*this, kHandBackDelay, [this, sword] { GiveBack(sword.get()); });
}

void Anvil::GiveBack(engine::SceneObject* sword) {
    if (_HammerAnim) _HammerAnim->setTrigger("exit");
    isCasting = false;
    if (!sword) return;
    // The clerk that claimed the anvil may be gone by now; nobody else is waiting for this sword.
    if (!currenClerk) {
        scene().destroy(*sword);
        return;
    }
    currenClerk->GiveCastedSword(*sword, true);
}

void Anvil::reflect(engine::Reflect<Anvil>& r) {
    r.field("StandingPos", &Anvil::StandingPos)
        .field("Timer", &Anvil::Timer)
        .field("SwordPosition", &Anvil::SwordPosition)
        .field("Hammer", &Anvil::Hammer)
        .field("SliderPrefab", &Anvil::SliderPrefab)
        .method("GiveItem", &Anvil::GiveItem)
        .method("GiveBack", &Anvil::GiveBack)
        .method("HammerIt", &Anvil::HammerIt);
}

} // namespace game
