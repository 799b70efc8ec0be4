#pragma once
// SvgPlot: the one chart shape the runner draws: time in minutes along the bottom, one quantity on the left
// axis and one on the right (none when it has no name), both from 0 with round ticks, a title and a legend
// above the plot, and labelled vertical marks inside it.
#include "apps/smithyard/report/ChartAxis.h"

#include <string>
#include <utility>
#include <vector>

namespace smithyard {

class SvgPlot {
public:
    enum class Side { Left, Right };
    using Points = std::vector<std::pair<double, double>>; // (seconds, value)

    SvgPlot(std::string title, double seconds, double leftMax, std::string leftName, double rightMax,
            std::string rightName);
    void line(Side side, const Points& points, const std::string& colour, double width,
              const std::string& legend);
    // The area between two lines (p10 and p90), lightly filled.
    void band(Side side, const Points& low, const Points& high, const std::string& colour);
    void mark(double seconds, const std::string& label, const std::string& hover);
    // A whole document, or (at a height offset) a panel to stack inside another.
    std::string svg(double offsetY = -1) const;
    static constexpr double kWidth = 900, kHeight = 440;

private:
    double x(double seconds) const;
    double y(Side side, double value) const;
    std::string points(Side side, const Points& points) const;

    std::string title_, leftName_, rightName_;
    ChartAxis time_, left_, right_;
    std::vector<std::pair<std::string, std::string>> legend_; // (text, colour)
    std::string body_, marks_;
};

} // namespace smithyard
