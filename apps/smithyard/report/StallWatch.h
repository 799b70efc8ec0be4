#pragma once
// StallWatch: tells when a shop has stalled: nothing earned for five simulated minutes after its first
// minute, whatever the player could afford. A player that waits for ever, or one that has coins but buys
// nothing that would earn, both leave a shop that says only "finished" unless this says what it saw.
#include "apps/smithyard/report/RunRecord.h"

#include <optional>

namespace engine {
class Scene;
}

namespace smithyard {

class StallWatch {
public:
    static constexpr double kQuietSeconds = 300;
    static constexpr double kSettlingSeconds = 60; // a fresh shop earns nothing until its first customer pays

    void earned(double time) { lastEarning_ = lastChange_ = time; }
    void spent(double time) { lastChange_ = time; }
    // Looked at once a simulated second with the shop's state.
    void look(engine::Scene& scene, const TimelineRow& now);
    const std::optional<Stall>& stall() const { return stall_; }

    // "stalled at 0:03:48: no clerk, 10 coins, the cheapest purchase costs 50", or with coins to spend
    // "stalled at 0:00:00: 1 clerk, 400 coins, 3 purchases affordable (the cheapest 50), none bought"
    static std::string describe(const Stall& stall);

private:
    double lastEarning_ = 0;
    double lastChange_ = 0; // the shop stands still from here
    std::optional<Stall> stall_;
};

} // namespace smithyard
