/*
 * Adds the bank and the money stand registry to the component registry handed in by the caller.
 */
#include "game/GameTypes.h"

#include "game/economy/BankManager.h"
#include "game/economy/MoneyManager.h"

namespace game {

void registerEconomyTypes(engine::ComponentRegistry& registry) {
    registry.add<BankManager>();
    registry.add<MoneyManager>();
}

} // namespace game
