#pragma once
// ChartAxis: an axis from 0 with round ticks (1, 2 or 5 x 10^n apart) that reach at least the largest value.
#include <string>
#include <vector>

namespace smithyard {

class ChartAxis {
public:
    static ChartAxis fit(double largest, int atMostTicks = 6);
    double top() const { return step_ * count_; }
    std::vector<double> ticks() const;
    double step() const { return step_; }
    // The tick's text: "0", "250", "1,500", "0.5"
    static std::string label(double value);

private:
    double step_ = 1;
    int count_ = 1;
};

} // namespace smithyard
