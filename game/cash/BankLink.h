#pragma once
// What the cash handling asks of the bank. Cash that lands, or a served teller customer, goes straight into
// the balance without the bank's own "Add Coin" line. While there is no bank, nothing is credited and no
// stand or queue is offered.
#include "engine/core/Ref.h"

namespace game {

class CustomerQueue;
class MoneyStand;

void creditCoins(float value);
engine::Ref<MoneyStand> chosenStand();
engine::Ref<CustomerQueue> spawnQueue();

} // namespace game
