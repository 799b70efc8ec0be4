#pragma once
// Currency: the coin balance. Every change keeps it a whole number (halves round to even, in double
// precision, clamped to the 32-bit range), tells the listeners the new balance and then stores and flushes
// it. The balance is a double, not a float: a float holds whole numbers exactly only up to 2^24, and above
// that every payment was rounded to what it could hold (at two billion coins, a payment under 128 coins
// was lost outright). A double holds every whole coin up to the clamp, and so does the store. Spending is all
// or nothing: a refused SubtractCoin changes nothing, tells no one and writes nothing.
//
// The bank owns the one balance in play (`BankManager::instance->currency`); nothing may add or spend before
// the bank's first activation has called Initialize.
#include "engine/core/Reflect.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace game {

class Currency {
public:
    using Listener = std::function<void(double)>;
    // What Subscribe hands back, for Unsubscribe: a std::function cannot be compared with another.
    using ListenerId = int;
    struct Subscription {
        ListenerId id = 0;
        Listener action;
    };

    float initialCoin = 0; // the balance of a fresh install

    // The balance; change it only through AddCoin/SubtractCoin.
    double currentCoin = 0;
    // Listeners told the new balance; absent until Initialize.
    std::optional<std::vector<Subscription>> UpdateUI;

    double CurrentCoin() const { return currentCoin; }

    // Loads the balance from `key` (default initialCoin, taken as stored) and, given a listener, tells it.
    ListenerId Initialize(engine::KeyValueStore& store, const std::string& key,
                          Listener UpdateUICallback = {});
    // With `invoke`, every listener (not only the new one) hears the balance at once.
    ListenerId Subscribe(Listener UpdateUICallback, bool invoke);
    void Unsubscribe(ListenerId id);

    // Amounts that are not a number are refused with std::invalid_argument before anything changes.
    void AddCoin(double value);
    bool SubtractCoin(double value);
    // A purchase: when the balance covers `value`, it falls (the listeners hear it), then `recordPurchase`
    // writes what was bought, and only then is the balance stored and flushed, so the payment and what it
    // bought reach the disk in one save. A short balance runs nothing.
    bool SubtractCoin(double value, const std::function<void()>& recordPurchase);
    // Stores the balance under `key` and flushes.
    void Save(const std::string& key);

    const std::string& key() const { return key_; }

    static void reflect(engine::Reflect<Currency>& r);

private:
    void settle(double unrounded, const std::function<void()>& beforeSave = {});
    void tellListeners();

    std::string key_;
    engine::KeyValueStore* store_ = nullptr; // the scene's store; the scene outlives its bank
    ListenerId nextListenerId_ = 1;
    // The listeners being told, kept between payments so that telling them costs no allocation; a payment
    // made while they are told (one listener pays) tells its own copy.
    std::vector<Subscription> telling_;
    bool isTelling_ = false;
};

} // namespace game
