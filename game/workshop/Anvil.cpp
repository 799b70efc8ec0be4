#include "game/workshop/Anvil.h"

#include "game/workshop/NPCAIclerk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Anvil)

engine::Ref<engine::Node> Anvil::GetPosition(NPCAIclerk& clerk) {
    currenClerk.reset(&clerk);
    isCasting = true;
    return StandingPos;
}

void Anvil::GiveItem(engine::SceneObject* obj) { (void)obj; }
void Anvil::GiveBack(engine::SceneObject* sword) { (void)sword; }
void Anvil::HammerIt() {}
void Anvil::onStart() {}
void Anvil::onUpdate() {}
void Anvil::placeSlider() {}
void Anvil::finishWork() {}
void Anvil::startWork() {}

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
