#include "game/economy/UpdateManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UpdateManager)

void UpdateManager::reflect(engine::Reflect<UpdateManager>& r) {
    r.field("items", &UpdateManager::items)
        .field("updateicon", &UpdateManager::updateicon)
        .method("SetPurchasefromSlot", &UpdateManager::SetPurchasefromSlot)
        .method("InstantiateClerk", &UpdateManager::InstantiateClerk)
        .method("InstantiateCashTaker", &UpdateManager::InstantiateCashTaker)
        .method("AddMoreCustomer", &UpdateManager::AddMoreCustomer);
}

void UpdateManager::onStart() {}
void UpdateManager::onUpdate() {}
void UpdateManager::SetPurchasefromSlot(int id) { (void)id; }
void UpdateManager::InstantiateClerk() {}
void UpdateManager::InstantiateCashTaker() {}
void UpdateManager::AddMoreCustomer() {}
bool UpdateManager::anyOfferAffordable() const { return false; }
void UpdateManager::scaleIn() {}
void UpdateManager::loadHireTotals() {}
void UpdateManager::restoreBoughtSlots() {}
void UpdateManager::dropCrate(engine::Vec3 at, const engine::Ref<engine::SceneObject>& hire) { (void)at, (void)hire; }

} // namespace game
