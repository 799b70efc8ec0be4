#pragma once
// RunObserver: watches a running shop without touching it: the balance and what was earned and spent, the
// staff, the multiplier, customers served; samples one timeline row per simulated second when a report
// asks for the timeline (a long run without one would keep it for nothing).
#include "apps/smithyard/RunRecord.h"
#include "engine/util/LogSink.h"

#include <deque>
#include <memory>
#include <string>

namespace engine {
class Scene;
}
namespace game {
class NPCAIclerk;
}

namespace smithyard {

class RunObserver {
public:
    RunObserver(engine::Scene& scene, bool keepTimeline);
    void afterFrame();
    void fill(RunSummary& summary) const; // the game's side of the summary
    const std::vector<TimelineRow>& timeline() const { return timeline_; }
    TimelineRow current() const;

private:
    class Counter;
    double coins() const;
    void listenToBalance();
    void balanceChanged(double balance);
    int clerks() const;
    double multiplier() const;

    engine::Scene& scene_;
    std::shared_ptr<Counter> lines_;
    double lastCoins_ = 0;
    bool listening_ = false;
    double earned_ = 0, spent_ = 0;
    std::deque<std::pair<double, double>> recentEarnings_; // (time, amount) of the last minute
    double recentSum_ = 0;
    std::vector<TimelineRow> timeline_;
    double nextSample_ = 1.0;
    mutable std::vector<game::NPCAIclerk*> clerkBuffer_; // kept between counts, so counting allocates nothing
    std::vector<std::string> unlockables_; // names of the unlockable areas, seen before the first frame
    bool keepTimeline_;
};

} // namespace smithyard
