#include "game/workshop/CastingMachine.h"

#include "game/workshop/NPCAIclerk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CastingMachine)

engine::Ref<engine::Node> CastingMachine::GetPosition(NPCAIclerk& clerk) {
    currenClerk.reset(&clerk);
    isCasting = true;
    return StandingPos;
}

void CastingMachine::GiveItem(engine::SceneObject* obj) { (void)obj; }
void CastingMachine::GiveBack(engine::SceneObject* sword) { (void)sword; }
void CastingMachine::onStart() {}
void CastingMachine::onUpdate() {}
void CastingMachine::placeSlider() {}
void CastingMachine::finishWork() {}
void CastingMachine::startWork() {}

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
