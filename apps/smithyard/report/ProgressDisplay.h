#pragma once
// ProgressDisplay: what a run shows while it plays: on a terminal one line refreshed a few times a second,
// otherwise a plain line every simulated minute; at the end a short summary table.
#include "apps/smithyard/report/RunRecord.h"

#include <iosfwd>

namespace smithyard {

class ProgressDisplay {
public:
    ProgressDisplay(std::ostream& out, bool quiet, double totalSeconds);
    // Whether show() would print anything at this simulated time: a run builds its row only then.
    bool due(double simulatedSeconds) const;
    void show(const TimelineRow& now, double wallSeconds);
    void finish(const RunRecord& record);

    static std::string progressLine(const TimelineRow& now, double totalSeconds);
    static std::string summaryTable(const RunRecord& record);

private:
    std::ostream& out_;
    bool quiet_;
    bool terminal_;
    double totalSeconds_;
    double nextWall_ = 0;
    double nextSimulated_ = 60;
    bool drewLine_ = false;
};

} // namespace smithyard
