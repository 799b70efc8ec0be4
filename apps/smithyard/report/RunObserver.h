#pragma once
// RunObserver: watches a running shop without touching it: the balance and what was earned and spent, the
// staff, the counters, the forges, the multiplier, customers served; notes the milestones as they are
// reached, tells payments and counter openings as events, and watches for a stall, looking once a simulated
// second; keeps that second's timeline row only when a report asks for the timeline (a long run without one
// would keep it for nothing).
#include "apps/smithyard/report/MilestoneLog.h"
#include "apps/smithyard/report/RunRecord.h"
#include "apps/smithyard/report/StallWatch.h"
#include "apps/smithyard/report/TimeUseWatch.h"
#include "engine/core/Ref.h"
#include "engine/util/LogSink.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class Scene;
}
namespace game {
class BankClerk;
class ForgerManager;
class NPCAIclerk;
} // namespace game

namespace smithyard {

class RunObserver {
public:
    RunObserver(engine::Scene& scene, bool keepTimeline);
    void afterFrame();
    void fill(RunSummary& summary) const; // the game's side of the summary
    const std::vector<TimelineRow>& timeline() const { return timeline_; }
    const std::vector<RunEvent>& events() const { return events_; }
    // At the end of a run: the kept rows and events move into the record rather than being copied, so a
    // long run never holds its timeline twice.
    std::vector<TimelineRow> takeTimeline() { return std::move(timeline_); }
    std::vector<RunEvent> takeEvents() { return std::move(events_); }
    std::vector<int> takeTimelineForgeLevels() { return std::move(timelineForgeLevels_); }
    std::vector<std::string> forgeNames() const;
    TimelineRow current() const;

private:
    class Lines;
    double coins() const;
    void listenToBalance();
    void balanceChanged(double balance);
    void counterOpened(const std::string& name);
    void sample(double at);
    void fillRow(TimelineRow& row) const;
    void fillForgeLevels();
    void noteMilestones(const TimelineRow& row);
    void keepRow();
    int clerks() const;
    int cashTakers() const;
    double multiplier() const;
    const std::vector<std::string>& forgeKeys();

    engine::Scene& scene_;
    std::shared_ptr<Lines> lines_;
    double lastCoins_ = 0;
    bool listening_ = false;
    double earned_ = 0, spent_ = 0;
    std::deque<std::pair<double, double>> recentEarnings_; // (time, amount) of the last minute
    double recentSum_ = 0;
    std::vector<TimelineRow> timeline_;
    std::vector<int> timelineForgeLevels_; // the kept rows' forge levels, row after row
    std::vector<RunEvent> events_;
    MilestoneLog milestones_;
    StallWatch stall_;
    TimeUseWatch timeUse_;
    double nextSample_ = 1.0;
    TimelineRow scratchRow_;
    std::vector<int> forgeLevels_;                       // of the latest sample, in the order of forgeNames()
    mutable std::vector<game::NPCAIclerk*> clerkBuffer_; // kept between counts, so counting allocates nothing
    mutable std::vector<game::BankClerk*> cashTakerBuffer_;
    long samples_ = 0;
    std::vector<std::string> unlockables_;    // names of the unlockable areas, seen before the first frame
    std::vector<std::string> unlockableKeys_; // their milestones
    std::vector<engine::Ref<game::ForgerManager>> forges_;
    std::vector<std::string> forgeKeys_; // the forges' milestones, named again when a forge goes
    long forgesStanding_ = 0;
    std::vector<std::string> countersOpened_;
    bool keepTimeline_;
};

} // namespace smithyard
