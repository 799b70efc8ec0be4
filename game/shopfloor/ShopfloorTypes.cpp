/*
 * Registers the shopfloor's component classes with the registry it is given; Job is left out
 * because it is a plain record, not a component.
 */
#include "game/GameTypes.h"

#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/NPCAIClient.h"
#include "game/shopfloor/Potent.h"
#include "game/shopfloor/PotentManager.h"

namespace game {

void registerShopfloorTypes(engine::ComponentRegistry& registry) {
    registry.add<CounterManager>();
    registry.add<Counter>();
    registry.add<NPCAIClient>();
    registry.add<PotentManager>();
    registry.add<Potent>();
}

} // namespace game
