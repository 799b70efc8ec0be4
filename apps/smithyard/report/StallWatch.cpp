#include "apps/smithyard/report/StallWatch.h"

#include "apps/smithyard/shop/ReadableName.h"
#include "apps/smithyard/shop/ShopOffers.h"

#include <fmt/format.h>

#include <cmath>

namespace smithyard {

void StallWatch::look(engine::Scene& scene, const TimelineRow& now) {
    if (stall_ || now.time - lastEarning_ < kQuietSeconds) return;
    const std::optional<double> cheapest = ShopOffers::cheapestPrice(scene);
    if (cheapest && *cheapest <= now.coins) return; // the player can still buy something
    const long coins = std::lround(std::floor(now.coins));
    std::string situation = now.clerks == 0 ? "no clerk" : ReadableName::counted(now.clerks, "clerk");
    situation += fmt::format(", {} coin{}", coins, coins == 1 ? "" : "s");
    situation +=
        cheapest ? fmt::format(", the cheapest purchase costs {:.0f}", *cheapest) : ", nothing left to buy";
    stall_ = Stall{lastChange_, situation};
}

std::string StallWatch::describe(const Stall& stall) {
    const long s = std::lround(stall.time);
    return fmt::format("stalled at {}:{:02}:{:02}: {}", s / 3600, s / 60 % 60, s % 60, stall.situation);
}

} // namespace smithyard
