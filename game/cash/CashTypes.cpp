/*
 * Adds the cash handling's component types to the registry that registerGameTypes passes in, so
 * content can name them. AIMovement is among them, although its header lies in game/frame.
 */
#include "game/GameTypes.h"

#include "game/cash/BankClerk.h"
#include "game/cash/CounterBehaviour.h"
#include "game/cash/Customer.h"
#include "game/cash/CustomerQueue.h"
#include "game/cash/MoneyStack.h"
#include "game/cash/MoneyStand.h"
#include "game/cash/NPCManager.h"
#include "game/frame/AIMovement.h"

namespace game {

void registerCashTypes(engine::ComponentRegistry& registry) {
    registry.add<AIMovement>();
    registry.add<MoneyStack>();
    registry.add<MoneyStand>();
    registry.add<BankClerk>();
    registry.add<CounterBehaviour>();
    registry.add<Customer>();
    registry.add<CustomerQueue>();
    registry.add<NPCManager>();
}

} // namespace game
