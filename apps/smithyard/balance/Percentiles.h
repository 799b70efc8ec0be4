#pragma once
// Percentiles: p10, median and p90 of a set of runs' figures. A milestone that a run never reached counts as
// later than any time, so "p90: never" stays visible instead of dropping the slow runs.
#include <limits>
#include <vector>

namespace smithyard {

struct Spread {
    double p10 = 0, median = 0, p90 = 0;
    int reached = 0, runs = 0;
};

class Percentiles {
public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Linear between the two nearest ranks; infinite where either neighbour is.
    static double at(std::vector<double> values, double fraction);
    static Spread of(const std::vector<double>& values);
};

} // namespace smithyard
