/*
 * Adds the economy's scene components to the engine's registry. UpgradeItem, Upgrades and
 * upgradeDataClass do not derive from Component, so they have no entry here.
 */
#include "game/GameTypes.h"

#include "game/economy/BoxCrate.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/PopUp.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"

namespace game {

void registerPurchaseTypes(engine::ComponentRegistry& registry) {
    registry.add<Slot>();
    registry.add<UpdateManager>();
    registry.add<PopUp>();
    registry.add<ForgerManager>();
    registry.add<unlockAble>();
    registry.add<BoxCrate>();
}

} // namespace game
