/*
 * Keeps the shop's coin balance and passes it to the label and the counters. onCreate claims the
 * shared instance; onStart then loads the balance with showBalance as its listener, so later
 * payments and AddCoin calls reach the label through that same path.
 */
#include "game/economy/BankManager.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"
#include "engine/util/NumberFormat.h"
#include "game/economy/MoneyManager.h"
#include "game/shopfloor/CounterManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(BankManager)

void BankManager::reflect(engine::Reflect<BankManager>& r) {
    r.field("counterManager", &BankManager::counterManager)
        .field("moneyManager", &BankManager::moneyManager)
        .field("currency", &BankManager::currency)
        .field("currencyTM", &BankManager::currencyTM)
        .method("AddCoin", &BankManager::AddCoin);
}

void BankManager::onCreate() {
    if (instance && instance.get() != this) {
        scene().destroy(*this);
        return;
    }
    instance.reset(this);
}

void BankManager::onStart() {
    // Initialize calls the listener before it returns, so the label already shows the loaded
    // balance when the counters are set up.
    currency.Initialize(scene().store(), "cash", [this](double balance) { showBalance(balance); });
    // The only place the counters are set up at start.
    if (counterManager) counterManager->Initialize();
}

void BankManager::showBalance(double balance) {
    if (currencyTM) currencyTM->text = engine::NumberFormat::formatN1(balance);
}

void BankManager::AddCoin(float val) {
    scene().log().write("Add Coin");
    // Currency rounds halves to even: adding 2.5 to 10 gives 12.
    currency.AddCoin(val);
}

double BankManager::GetCurrentCoins() const {
    return currency.currentCoin;
}

engine::Ref<MoneyStand> BankManager::GetMoneyStand() const {
    if (!moneyManager) return {};
    return moneyManager->GetStand();
}

engine::Ref<CustomerQueue> BankManager::GetSpawnQueue() const {
    return {};
}

} // namespace game
