/*
 * Passes reads and writes through to the wrapped store while following one key, the cash balance,
 * and raises SIGKILL once the chosen number of balance-lowering saves has gone through. The first
 * balance read sets the baseline, a write only notes a pending balance, and the save compares the
 * two. Several changes between two saves therefore count as one.
 */
#include "apps/smithyard/session/SpendKillSwitch.h"

#include "game/frame/PrefKeys.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace smithyard {

engine::KeyValueStore& SpendKillSwitch::wrapIfAsked(engine::KeyValueStore& store,
                                                    std::unique_ptr<SpendKillSwitch>& holder) {
    const char* asked = std::getenv(kVariable);
    if (!asked) return store;
    int spend = 0;
    try {
        // Text that is not a number, or one too large for int, throws and leaves the store
        // unwrapped.
        spend = std::stoi(asked);
    } catch (const std::exception&) {
        return store;
    }
    if (spend < 1) return store;
    holder = std::make_unique<SpendKillSwitch>(store, spend);
    return *holder;
}

SpendKillSwitch::SpendKillSwitch(engine::KeyValueStore& store, int spend)
    : store_(store), killAtSpend_(spend) {}

int32_t SpendKillSwitch::getInt(const std::string& key, int32_t fallback) const {
    return store_.getInt(key, fallback);
}

float SpendKillSwitch::getFloat(const std::string& key, float fallback) const {
    return store_.getFloat(key, fallback);
}

double SpendKillSwitch::getDouble(const std::string& key, double fallback) const {
    const double value = store_.getDouble(key, fallback);
    // A fresh save has no balance yet: the one the game starts from is the one it read.
    if (key == game::PrefKeys::cash() && !savedCash_) savedCash_ = value;
    return value;
}

void SpendKillSwitch::setInt(const std::string& key, int32_t value) {
    store_.setInt(key, value);
}

void SpendKillSwitch::setFloat(const std::string& key, float value) {
    store_.setFloat(key, value);
}

void SpendKillSwitch::setDouble(const std::string& key, double value) {
    if (key == game::PrefKeys::cash()) pendingCash_ = value;
    store_.setDouble(key, value);
}

bool SpendKillSwitch::hasKey(const std::string& key) const {
    return store_.hasKey(key);
}

void SpendKillSwitch::save() {
    // Goes first: if it throws, the pending balance stays and is compared at the next save that
    // succeeds.
    store_.save();
    if (!pendingCash_) return;
    // With 100 as the baseline, writes of 80 and then 90 before one save count as one spend, and
    // 90 becomes the baseline.
    const bool spent = savedCash_ && *pendingCash_ < *savedCash_;
    savedCash_ = pendingCash_;
    pendingCash_.reset();
    if (spent && ++spends_ == killAtSpend_) std::raise(SIGKILL);
}

} // namespace smithyard
