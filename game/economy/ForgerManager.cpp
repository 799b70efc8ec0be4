#include "game/economy/ForgerManager.h"

#include "game/economy/BoxCrate.h"
#include "game/frame/Item.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ForgerManager)

void ForgerManager::reflect(engine::Reflect<ForgerManager>& r) {
    r.field("currentLevel", &ForgerManager::currentLevel)
        .field("forgerUnlockAt", &ForgerManager::forgerUnlockAt)
        .field("Pricing", &ForgerManager::Pricing)
        .field("pricetxt", &ForgerManager::pricetxt)
        .field("lvltext", &ForgerManager::lvltext)
        .field("IncomeText", &ForgerManager::IncomeText)
        .field("button", &ForgerManager::button)
        .field("UpgradeUi", &ForgerManager::UpgradeUi)
        .field("UpgradeiconMarker", &ForgerManager::UpgradeiconMarker)
        .field("secondObject", &ForgerManager::secondObject)
        .field("BoxCrate", &ForgerManager::BoxCrate)
        .field("OnUpdateEvent", &ForgerManager::OnUpdateEvent)
        .field("item", &ForgerManager::item)
        .field("keyid", &ForgerManager::keyid)
        .method("UnlockForger", &ForgerManager::UnlockForger)
        .method("ToggleUpgradePanel", &ForgerManager::ToggleUpgradePanel);
}

void ForgerManager::onStart() {}
void ForgerManager::onUpdate() {}
void ForgerManager::onTap() {}
void ForgerManager::UnlockForger() {}
int ForgerManager::GetCurrentLevel() const { return currentLevel; }
int ForgerManager::GetCurrentPrice() const { return 0; }
bool ForgerManager::canTransact() const { return false; }
void ForgerManager::ToggleUpgradePanel() {}
int ForgerManager::maxLevel() const { return 0; }
void ForgerManager::createMarker() {}
void ForgerManager::dropOpeningCrateIfNew() {}
void ForgerManager::loadLevel() {}
void ForgerManager::showReachedObjects() {}
void ForgerManager::revealUnlockOfLevel(int level) { (void)level; }
game::BoxCrate* ForgerManager::dropCrateAt(const engine::SceneObject& at) { (void)at; return nullptr; }
void ForgerManager::placeMarker() {}
void ForgerManager::refreshIncome() {}
void ForgerManager::refreshPrice() {}
void ForgerManager::closePanelOnOutsideTap() {}

} // namespace game
