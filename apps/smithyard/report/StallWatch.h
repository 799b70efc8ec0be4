#pragma once
// StallWatch: tells when a shop has stalled: nothing earned for five simulated minutes while the player can
// afford nothing. The greedy player then waits for ever, and a run that says only "finished" hides it.
#include "apps/smithyard/report/RunRecord.h"

#include <optional>

namespace engine {
class Scene;
}

namespace smithyard {

class StallWatch {
public:
    static constexpr double kQuietSeconds = 300;

    void earned(double time) { lastEarning_ = lastChange_ = time; }
    void spent(double time) { lastChange_ = time; }
    // Looked at once a simulated second with the shop's state.
    void look(engine::Scene& scene, const TimelineRow& now);
    const std::optional<Stall>& stall() const { return stall_; }

    // "stalled at 0:03:48: no clerk, 10 coins, the cheapest purchase costs 50"
    static std::string describe(const Stall& stall);

private:
    double lastEarning_ = 0;
    double lastChange_ = 0; // the shop stands still from here
    std::optional<Stall> stall_;
};

} // namespace smithyard
