/*
 * Turns a chart's largest value into a step and a number of steps, from which the ticks follow.
 */
#include "apps/smithyard/report/ChartAxis.h"

#include <fmt/format.h>

#include <cmath>

namespace smithyard {

ChartAxis ChartAxis::fit(double largest, int atMostTicks) {
    ChartAxis axis;
    // Zero, a negative value and NaN all keep the default axis, from 0 to 1.
    if (!(largest > 0)) return axis;
    const double rough = largest / atMostTicks;
    // For 1,300 and 6 ticks, rough is about 216.7 and power 100; 100 and 200 fall short, so the
    // step is 500 and the count 3, reaching 1,500.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        axis.step_ = m * power;
        if (axis.step_ >= rough) break;
    }
    // The small subtraction keeps a quotient such as 3.0000000001 from adding a fourth step.
    axis.count_ = std::max(1, static_cast<int>(std::ceil(largest / axis.step_ - 1e-9)));
    return axis;
}

std::vector<double> ChartAxis::ticks() const {
    std::vector<double> out;
    for (int i = 0; i <= count_; ++i)
        out.push_back(step_ * i);
    return out;
}

std::string ChartAxis::label(double value) {
    if (std::fabs(value - std::round(value)) > 1e-9) return fmt::format("{:g}", value);
    const std::string digits = fmt::format("{:.0f}", std::fabs(value));
    std::string grouped = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace smithyard
