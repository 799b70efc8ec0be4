/*
 * Decides when a shop has stood still too long and puts its state into words. look() is given one
 * timeline row at a time and records the first stall only; describe() turns that into a message.
 */
#include "apps/smithyard/report/StallWatch.h"

#include "apps/smithyard/shop/ReadableName.h"
#include "apps/smithyard/shop/ShopOffers.h"

#include <fmt/format.h>

#include <cmath>

namespace smithyard {

void StallWatch::look(engine::Scene& scene, const TimelineRow& now) {
    // Quiet time counts from the last earning, but never from before kSettlingSeconds, which gives
    // a new shop time to start.
    if (stall_ || now.time - std::max(lastEarning_, kSettlingSeconds) < kQuietSeconds) return;
    const long coins = std::lround(std::floor(now.coins));
    std::string situation = now.clerks == 0 ? "no clerk" : ReadableName::counted(now.clerks, "clerk");
    if (now.customersServed == 0) situation += ", no customer served";
    situation += fmt::format(", {} coin{}", coins, coins == 1 ? "" : "s");
    const std::optional<double> cheapest = ShopOffers::cheapestPrice(scene);
    if (!cheapest) {
        situation += ", nothing left to buy";
    } else if (*cheapest > now.coins) {
        situation += fmt::format(", the cheapest purchase costs {:.0f}", *cheapest);
    } else {
        const size_t affordable = ShopOffers::affordable(scene).size();
        situation += fmt::format(", {} affordable (the cheapest {:.0f}), none bought",
                                 ReadableName::counted(static_cast<int>(affordable), "purchase"), *cheapest);
    }
    stall_ = Stall{lastChange_, situation};
}

std::string StallWatch::describe(const Stall& stall) {
    // Rounded to whole seconds before splitting, so no field can show 60: 3725.6 becomes 3726,
    // then 1:02:06.
    const long s = std::lround(stall.time);
    return fmt::format("stalled at {}:{:02}:{:02}: {}", s / 3600, s / 60 % 60, s % 60, stall.situation);
}

} // namespace smithyard
