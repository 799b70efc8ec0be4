/*
 * New milestones all pass through reach(), which keeps the first time of each name and drops later
 * ones; count() and threshold() remember what has passed, so they build a name only for something
 * new.
 */
#include "apps/smithyard/report/MilestoneLog.h"

#include <fmt/format.h>

#include <algorithm>

namespace smithyard {

void MilestoneLog::reach(const std::string& name, double time) {
    if (names_.insert(name).second) reached_.push_back({name, time});
}

void MilestoneLog::count(const std::string& name, long count, double time) {
    long& counted = counted_[name];
    // A jump from 2 to 5 records _3, _4 and _5 at one time; a count that falls back records
    // nothing.
    for (long n = counted + 1; n <= count; ++n)
        reach(name + "_" + std::to_string(n), time);
    counted = std::max(counted, count);
}

void MilestoneLog::threshold(const std::string& name, double value, const std::vector<double>& thresholds,
                             double time) {
    for (double t : thresholds)
        // insert, not emplace: emplace makes its node before it looks, an allocation every second.
        if (value >= t && thresholdsPassed_.insert({name, t}).second)
            reach(fmt::format("{}_{:g}", name, t), time);
}

} // namespace smithyard
