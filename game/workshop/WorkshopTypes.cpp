/*
 * Registers the workshop's component types; TablePos, a plain record inside Table, and
 * WorkStation, an abstract base, are not among them.
 */
#include "game/GameTypes.h"

#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "game/workshop/NPCAIclerk.h"
#include "game/workshop/SwordFlash.h"
#include "game/workshop/Table.h"

namespace game {

void registerWorkshopTypes(engine::ComponentRegistry& registry) {
    registry.add<NPCAIclerk>();
    registry.add<Table>();
    registry.add<CastingMachine>();
    registry.add<Anvil>();
    registry.add<SwordFlash>();
}

} // namespace game
