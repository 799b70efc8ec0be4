#include "game/economy/Currency.h"

#include "engine/store/KeyValueStore.h"
#include "game/frame/KorrExtensions.h"
#include "game/frame/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace game {

void Currency::reflect(engine::Reflect<Currency>& r) {
    r.field("initialCoin", &Currency::initialCoin).bounded(engine::NumberBounds::notNegative());
}

Currency::ListenerId Currency::Initialize(engine::KeyValueStore& store, const std::string& key,
                                          Listener UpdateUICallback) {
    key_ = key;
    store_ = &store;
    // Every balance stored is clamped to the int range; a hand-edited one is brought into it.
    currentCoin = std::clamp(store.getDouble(key_, initialCoin),
                             static_cast<double>(std::numeric_limits<int32_t>::min()),
                             static_cast<double>(std::numeric_limits<int32_t>::max()));
    UpdateUI.emplace();
    if (!UpdateUICallback) return 0;
    return Subscribe(std::move(UpdateUICallback), true);
}

Currency::ListenerId Currency::Subscribe(Listener UpdateUICallback, bool invoke) {
    if (!UpdateUI) UpdateUI.emplace();
    const ListenerId id = nextListenerId_++;
    UpdateUI->push_back({id, std::move(UpdateUICallback)});
    if (invoke) tellListeners();
    return id;
}

void Currency::Unsubscribe(ListenerId id) {
    if (!UpdateUI) return;
    std::erase_if(*UpdateUI, [id](const Subscription& s) { return s.id == id; });
}

void Currency::AddCoin(double value) {
    if (std::isnan(value)) throw std::invalid_argument("AddCoin: the amount is not a number");
    settle(currentCoin + value);
}

bool Currency::SubtractCoin(double value) {
    return SubtractCoin(value, {});
}

bool Currency::SubtractCoin(double value, const std::function<void()>& recordPurchase) {
    if (std::isnan(value)) throw std::invalid_argument("SubtractCoin: the amount is not a number");
    if (currentCoin < value) return false;
    settle(currentCoin - value, recordPurchase);
    return true;
}

void Currency::Save(const std::string& key) {
    if (!store_) throw std::logic_error("Currency: saved before the balance was loaded");
    PrefKeys::writeCash(*store_, key, currentCoin);
}

void Currency::settle(double unrounded, const std::function<void()>& beforeSave) {
    if (!store_) throw std::logic_error("Currency: coins changed before the balance was loaded");
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    currentCoin = std::clamp(KorrExtensions::RoundHalfEven(unrounded), lowest, highest);
    // Listeners hear the new balance before it is stored.
    tellListeners();
    if (beforeSave) beforeSave();
    // The balance as it stands now: what was recorded may itself have changed it.
    PrefKeys::writeCash(*store_, key_, currentCoin);
}

void Currency::tellListeners() {
    if (!UpdateUI) return;
    // A listener may subscribe or unsubscribe while being told; the balance goes to those present at the
    // start.
    std::vector<Subscription> own;
    std::vector<Subscription>& listeners = isTelling_ ? own : telling_;
    listeners.assign(UpdateUI->begin(), UpdateUI->end());
    const bool wasTelling = std::exchange(isTelling_, true);
    struct Done { // the flag and the kept list are put back even when a listener throws
        bool& telling;
        bool was;
        std::vector<Subscription>& list;
        ~Done() {
            telling = was;
            if (!was) list.clear();
        }
    } done{isTelling_, wasTelling, telling_};
    for (const auto& s : listeners)
        if (s.action) s.action(currentCoin);
}

} // namespace game
