#include "game/workshop/CastingMachine.h"

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/workshop/HoverSlider.h"
#include "game/workshop/NPCAIclerk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CastingMachine)

namespace {

const engine::Vec3 kSliderOffset{0.0f, 3.0f, 3.0f};
const engine::Vec3 kMoltenTop{0.0f, 2.33f, 0.0f};
const engine::Vec3 kNewSwordTurn{0.0f, 90.0f, 0.0f};
constexpr float kHandBackDelay = 1.0f;

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

engine::Ref<engine::Node> CastingMachine::GetPosition(NPCAIclerk& clerk) {
    currenClerk.reset(&clerk);
    isCasting = true;
    return StandingPos;
}

void CastingMachine::onStart() {
    HoverSlider::spawnUnderHover(scene(), SliderPrefab, mySlider, sliderImg);
    setShown(heatparticleSword, false);
    setShown(HeatParticleBasket, false);
}

void CastingMachine::GiveItem(engine::SceneObject* obj) {
    if (!obj) return;
    setShown(HeatParticleBasket, true);
    RawItem.reset(obj);
    obj->node().setParent(RawItemLocation ? RawItemLocation.get() : &node(), true);
    scene()
        .tweens()
        .jumpLocal(obj->node(), engine::Vec3(0.0f), 3.0f, 1, 0.3f, engine::Ease::InOutSine)
        .onComplete(*this, [this] { startWork(); });
}

void CastingMachine::startWork() {
    startTimer = true;
    setShown(heatparticleSword, true);
    if (MoltenSubstance)
        scene().tweens().moveLocal(MoltenSubstance->node(), kMoltenTop, Timer - 0.1f, engine::Ease::OutSine);
}

void CastingMachine::onUpdate() {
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

void CastingMachine::placeSlider() {
    HoverSlider::place(mySlider, scene().mainCamera(), node().position() + kSliderOffset);
}

void CastingMachine::finishWork() {
    HoverSlider::setFill(sliderImg, currentTime / Timer);
    if (MoltenSubstance) MoltenSubstance->node().setLocalPosition(engine::Vec3(0.0f));
    currentTime = 0;
    startTimer = false;
    setShown(heatparticleSword, false);
    engine::Ref<engine::SceneObject> sword;
    if (Sword) {
        const engine::Vec3 at = SwordPosition ? SwordPosition->position() : node().position();
        sword.reset(&scene().spawn(*Sword, at, engine::quatFromEulerDegrees(kNewSwordTurn)));
        sword->node().setParent(&node(), true);
    }
    if (RawItem) scene().destroy(*RawItem);
    scene().tweens().delayedCall(*this, kHandBackDelay, [this, sword] { GiveBack(sword.get()); });
}

void CastingMachine::GiveBack(engine::SceneObject* sword) {
    isCasting = false;
    if (!sword) return;
    // The clerk that claimed the machine may be gone by now; nobody else is waiting for this sword.
    if (!currenClerk) {
        scene().destroy(*sword);
        return;
    }
    currenClerk->GiveCastedSword(*sword, false);
}

void CastingMachine::reflect(engine::Reflect<CastingMachine>& r) {
    r.field("StandingPos", &CastingMachine::StandingPos)
        .field("Timer", &CastingMachine::Timer)
        .field("RawItemLocation", &CastingMachine::RawItemLocation)
        .field("SwordPosition", &CastingMachine::SwordPosition)
        .field("MoltenSubstance", &CastingMachine::MoltenSubstance)
        .field("heatparticleSword", &CastingMachine::heatparticleSword)
        .field("HeatParticleBasket", &CastingMachine::HeatParticleBasket)
        .field("Sword", &CastingMachine::Sword)
        .field("SliderPrefab", &CastingMachine::SliderPrefab)
        .method("GiveItem", &CastingMachine::GiveItem)
        .method("GiveBack", &CastingMachine::GiveBack);
}

} // namespace game
