/*
 * Lists a work position's number and two stations by name for the reflection system.
 */
#include "game/workshop/TablePos.h"

#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"

namespace game {

void TablePos::reflect(engine::Reflect<TablePos>& r) {
    r.field("id", &TablePos::id).field("machine", &TablePos::machine).field("anvil", &TablePos::anvil);
}

} // namespace game
