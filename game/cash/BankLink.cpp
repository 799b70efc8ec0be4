/*
 * Looks up BankManager::instance afresh on each call and keeps no pointer to it, so callers need
 * no check of their own beyond testing the returned Ref.
 */
#include "game/cash/BankLink.h"

#include "game/cash/CustomerQueue.h"
#include "game/cash/MoneyStand.h"
#include "game/economy/BankManager.h"

namespace game {

void creditCoins(float value) {
    if (BankManager::instance) BankManager::instance->currency.AddCoin(value);
}

engine::Ref<MoneyStand> chosenStand() {
    if (!BankManager::instance) return {};
    return BankManager::instance->GetMoneyStand();
}

engine::Ref<CustomerQueue> spawnQueue() {
    if (!BankManager::instance) return {};
    return BankManager::instance->GetSpawnQueue();
}

} // namespace game
