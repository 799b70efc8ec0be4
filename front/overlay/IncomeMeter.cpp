/*
 * Keeps a running sum of balance rises and drops those 60 game seconds old; falls and the first
 * reading after none add nothing.
 */
#include "front/overlay/IncomeMeter.h"

namespace front {

void IncomeMeter::observe(double gameSeconds) {
    const std::optional<double> now = balance_ ? balance_() : std::nullopt;
    if (now && last_ && *now > *last_) {
        rises_.emplace_back(gameSeconds, *now - *last_);
        sum_ += *now - *last_;
    }
    last_ = now;
    while (!rises_.empty() && rises_.front().first <= gameSeconds - 60.0) {
        sum_ -= rises_.front().second;
        rises_.pop_front();
    }
}

} // namespace front
