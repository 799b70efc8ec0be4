#pragma once
// MilestoneLog: the first simulated time each milestone was reached, kept in the order they were reached.
// It is asked every simulated second, so what was reached already is passed over without naming it again.
#include "apps/smithyard/report/RunRecord.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace smithyard {

class MilestoneLog {
public:
    void reach(const std::string& name, double time);
    // name_1 .. name_count, each the first time the count got there.
    void count(const std::string& name, long count, double time);
    // name_T for each threshold T that the value has reached.
    void threshold(const std::string& name, double value, const std::vector<double>& thresholds, double time);
    const std::vector<Milestone>& reached() const { return reached_; }

private:
    std::vector<Milestone> reached_;
    std::set<std::string> names_;
    std::map<std::string, long, std::less<>> counted_; // the highest count each counted name has reached
    std::set<std::pair<std::string, double>> thresholdsPassed_;
};

} // namespace smithyard
