/*
 * Fills in the casting steps of the WorkStation cycle. GiveItem keeps the metal and shows the
 * basket's heat, startWork raises the molten substance, and finishWork swaps the metal for a
 * spawned sword that is handed back later. Every scene reference is tested before use, so a
 * machine without effects still casts.
 */
#include "game/workshop/CastingMachine.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CastingMachine)

namespace {

const engine::Vec3 kSliderOffset{0.0f, 3.0f, 3.0f};
const engine::Vec3 kMoltenTop{0.0f, 2.33f, 0.0f};
const engine::Vec3 kNewSwordTurn{0.0f, 90.0f, 0.0f};

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

void CastingMachine::onStart() {
    WorkStation::onStart();
    setShown(heatparticleSword, false);
    setShown(HeatParticleBasket, false);
}

engine::Vec3 CastingMachine::sliderOffset() const {
    return kSliderOffset;
}

void CastingMachine::GiveItem(engine::SceneObject* obj) {
    if (!obj) return;
    setShown(HeatParticleBasket, true);
    RawItem.reset(obj);
    receive(*obj, RawItemLocation.get());
}

void CastingMachine::startWork() {
    WorkStation::startWork();
    setShown(heatparticleSword, true);
    // The rise is a tenth of a second shorter than the work, so it ends before finishWork puts the
    // substance back at zero: with a `Timer` of 5 it takes 4.9 seconds.
    if (MoltenSubstance)
        scene().tweens().moveLocal(MoltenSubstance->node(), kMoltenTop, Timer - 0.1f, engine::Ease::OutSine);
}

void CastingMachine::finishWork() {
    if (MoltenSubstance) MoltenSubstance->node().setLocalPosition(engine::Vec3(0.0f));
    setShown(heatparticleSword, false);
    // Stays empty when there is no template; the metal is still used up and the empty reference is
    // passed on.
    engine::Ref<engine::SceneObject> sword;
    if (Sword) {
        const engine::Vec3 at = SwordPosition ? SwordPosition->position() : node().position();
        sword.reset(&scene().spawn(*Sword, at, engine::quatFromEulerDegrees(kNewSwordTurn)));
        sword->node().setParent(&node(), true);
    }
    if (RawItem) scene().destroy(*RawItem);
    stopAndHandBackLater(sword);
}

void CastingMachine::GiveBack(engine::SceneObject* sword) {
    handBack(sword, false);
}

void CastingMachine::reflect(engine::Reflect<CastingMachine>& r) {
    reflectStation(r);
    r.field("RawItemLocation", &CastingMachine::RawItemLocation)
        .field("MoltenSubstance", &CastingMachine::MoltenSubstance)
        .field("heatparticleSword", &CastingMachine::heatparticleSword)
        .field("HeatParticleBasket", &CastingMachine::HeatParticleBasket)
        .field("Sword", &CastingMachine::Sword)
        .method("GiveItem", &CastingMachine::GiveItem)
        .method("GiveBack", &CastingMachine::GiveBack);
}

} // namespace game
