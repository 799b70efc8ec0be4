#pragma once
// BankManager: the shared owner of the coin balance. On its first activation it loads the balance, shows it
// on the coin label ("N1") and opens the counters. A second bank in a scene removes itself at creation.
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/economy/Currency.h"

namespace game {

class CounterManager;
class CustomerQueue;
class MoneyManager;
class MoneyStand;

class BankManager : public engine::Component {
    ENGINE_COMPONENT(BankManager)
public:
    engine::Ref<CounterManager> counterManager;
    engine::Ref<MoneyManager> moneyManager;
    Currency currency;
    engine::Ref<engine::Text> currencyTM;
    static inline engine::Ref<BankManager> instance;

    void onCreate() override;
    void onStart() override;

    // Writes "Add Coin", then adds to the balance.
    void AddCoin(float val);
    double GetCurrentCoins() const;
    // The stand that takes a cash taker's next deposit; none without a stand registry or stands.
    engine::Ref<MoneyStand> GetMoneyStand() const;
    // The teller queue for pooled customers: there is none in this shop.
    engine::Ref<CustomerQueue> GetSpawnQueue() const;

    static void reflect(engine::Reflect<BankManager>& r);

private:
    void showBalance(double balance);
};

} // namespace game
