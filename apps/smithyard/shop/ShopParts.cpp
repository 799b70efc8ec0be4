/*
 * Climbs from the game manager's slots to the first panel found above one of them, skipping empty
 * slots, and gives null when none leads to a panel.
 */
#include "apps/smithyard/shop/ShopParts.h"

#include "engine/core/SceneObject.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/frame/GameManager.h"

namespace smithyard {

game::UpdateManager* ShopParts::shopPanel() {
    const auto& manager = game::GameManager::instance;
    if (!manager) return nullptr;
    for (const auto& slot : manager->slots)
        if (slot)
            if (auto* panel = slot->object().getComponentInParent<game::UpdateManager>()) return panel;
    return nullptr;
}

} // namespace smithyard
