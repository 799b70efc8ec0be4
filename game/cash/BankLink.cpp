#include "game/cash/BankLink.h"

#include "game/cash/CustomerQueue.h"
#include "game/cash/MoneyStand.h"

namespace game {

void creditCoins(float value) { (void)value; }

engine::Ref<MoneyStand> chosenStand() { return {}; }

engine::Ref<CustomerQueue> spawnQueue() { return {}; }

} // namespace game
