/*
 * Adds the hammer and the sword's repair look to the work cycle of WorkStation. GiveItem keeps the
 * sword and passes it to the base, startWork sets the blows going, and finishWork stops them and
 * passes on the same sword for GiveBack.
 */
#include "game/workshop/Anvil.h"

#include "engine/assembly/Scene.h"
#include "game/workshop/SwordFlash.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Anvil)

namespace {

const engine::Vec3 kSliderOffset{0.0f, 3.5f, 4.0f};
// Blows fall at this share of the working time, from the start: six of them, whatever the time.
constexpr float kBlowShare = 0.18f;

} // namespace

void Anvil::onStart() {
    WorkStation::onStart();
    if (Hammer) _HammerAnim.reset(Hammer->getComponent<engine::Animator>());
}

engine::Vec3 Anvil::sliderOffset() const {
    return kSliderOffset;
}

void Anvil::GiveItem(engine::SceneObject* obj) {
    if (!obj) return;
    if (_HammerAnim) _HammerAnim->setTrigger("ready");
    RecievedSword.reset(obj);
    receive(*obj, SwordPosition.get());
}

void Anvil::startWork() {
    WorkStation::startWork();
    // With a `Timer` of 10 the blows fall at 0, 1.8, 3.6, 5.4, 7.2 and 9 seconds.
    invokeRepeating("HammerIt", 0.0f, Timer * kBlowShare);
}

void Anvil::HammerIt() {
    if (_HammerAnim) _HammerAnim->setTrigger("hit");
    if (!RecievedSword) return;
    if (auto* flash = RecievedSword->getComponent<SwordFlash>()) flash->ue1.invoke();
}

void Anvil::finishWork() {
    // The blows repeat until cancelled, so they have to be stopped here before the sword is handed
    // back.
    cancelInvoke("HammerIt");
    stopAndHandBackLater(RecievedSword);
}

void Anvil::GiveBack(engine::SceneObject* sword) {
    if (_HammerAnim) _HammerAnim->setTrigger("exit");
    handBack(sword, true);
}

void Anvil::reflect(engine::Reflect<Anvil>& r) {
    reflectStation(r);
    r.field("Hammer", &Anvil::Hammer)
        .method("GiveItem", &Anvil::GiveItem)
        .method("GiveBack", &Anvil::GiveBack)
        .method("HammerIt", &Anvil::HammerIt);
}

} // namespace game
