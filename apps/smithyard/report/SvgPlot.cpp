/*
 * Turns series of (seconds, value) points into one SVG chart held as text. The constructor fixes
 * the three axis scales, since line, band and mark convert to pixels through x and y at once and
 * append finished markup to body_ or marks_. Nothing is rescaled later, so the maxima passed in
 * must already cover the data. svg then builds the title, legend, ticks and axis names around
 * those two strings; it changes no member, so it can be called again or after more lines are
 * added.
 */
#include "apps/smithyard/report/SvgPlot.h"

#include <fmt/format.h>

#include <iterator>

namespace smithyard {

namespace {
constexpr double kWidth = SvgPlot::kWidth, kHeight = SvgPlot::kHeight, kLeft = 80, kRight = 80, kTop = 56,
                 kBottom = 52;
// The plot area inside the margins, in pixels: 900 - 80 - 80 = 740 wide and 440 - 56 - 52 = 332
// high.
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
const char* const kLeftColour = "#c77c0e";
const char* const kRightColour = "#2a6fb0";

// Covers text placed between tags. Quotes pass through unchanged, so the result is not meant for
// attribute values.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}
} // namespace

// Callers give seconds, but the time axis is fitted in minutes, so x must divide by 60 before
// using its top.
SvgPlot::SvgPlot(std::string title, double seconds, double leftMax, std::string leftName, double rightMax,
                 std::string rightName)
    : title_(std::move(title)), leftName_(std::move(leftName)), rightName_(std::move(rightName)),
      time_(ChartAxis::fit(seconds / 60.0, 10)), left_(ChartAxis::fit(leftMax)),
      right_(ChartAxis::fit(rightMax)) {}

// With a time axis that ends at 10 minutes, 300 seconds is 5 / 10 of 740 pixels, plus the left
// margin: 450.
double SvgPlot::x(double seconds) const {
    return kLeft + seconds / 60.0 / time_.top() * kPlotW;
}

// SVG counts y downwards, so 0 lies on the bottom edge at 388 and the axis top at 56. With a top
// of 200, a value of 50 is 83 pixels up, at 305. Values above the top are not clamped and land
// above the frame.
double SvgPlot::y(Side side, double value) const {
    const double top = side == Side::Left ? left_.top() : right_.top();
    return kTop + kPlotH - value / top * kPlotH;
}

std::string SvgPlot::points(Side side, const Points& points) const {
    std::string out;
    out.reserve(points.size() * 12); // "123.4,56.7 " a point: a long line is grown once, not doubled
    for (const auto& [t, v] : points)
        fmt::format_to(std::back_inserter(out), "{:.1f},{:.1f} ", x(t), y(side, v));
    return out;
}

// Lines and bands share body_, so call order is drawing order: a band added after a line covers
// it. The colour goes into an attribute as given. An empty legend text draws the line without a
// legend entry.
void SvgPlot::line(Side side, const Points& pts, const std::string& colour, double width,
                   const std::string& legend) {
    // Appended piece by piece: the points of a long run are the bulk of the chart, kept once.
    body_ +=
        fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" points=\"", colour, width);
    body_ += points(side, pts);
    body_ += "\"/>\n";
    if (!legend.empty()) legend_.emplace_back(legend, colour);
}

// The outline runs forward along low and back along high; without the reversal the polygon would
// cross itself. Low (0,1), (60,2) with high (0,3), (60,5) gives (0,1), (60,2), (60,5), (0,3).
void SvgPlot::band(Side side, const Points& low, const Points& high, const std::string& colour) {
    Points outline = low;
    outline.insert(outline.end(), high.rbegin(), high.rend());
    body_ += fmt::format("<polygon fill=\"{}\" fill-opacity=\"0.18\" stroke=\"none\" points=\"{}\"/>\n",
                         colour, points(side, outline));
}

void SvgPlot::mark(double seconds, const std::string& label, const std::string& hover) {
    const double at = x(seconds);
    // The title element makes the hover text a tooltip for the whole group, which the second
    // append closes after the label.
    marks_ += fmt::format("<g><title>{}</title><line x1=\"{:.1f}\" y1=\"{}\" x2=\"{:.1f}\" y2=\"{}\" "
                          "stroke=\"#bbb\" stroke-dasharray=\"3,3\"/>",
                          escaped(hover), at, kTop, at, kTop + kPlotH);
    // Labels stand upright along the mark, inside the plot, so they never cover the legend above it.
    marks_ += fmt::format("<text transform=\"translate({:.1f},{}) rotate(-90)\" text-anchor=\"end\" "
                          "font-size=\"9\" fill=\"#777\">{}</text></g>\n",
                          at + 3, kTop + 4, escaped(label));
}

// A negative offset marks a document of its own, which needs the SVG namespace. Zero already
// counts as a panel position.
std::string SvgPlot::svg(double offsetY) const {
    const std::string where =
        offsetY < 0 ? "xmlns=\"http://www.w3.org/2000/svg\"" : fmt::format("y=\"{}\"", offsetY);
    std::string out =
        fmt::format("<svg {4} width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
                    "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
                    "fill=\"white\"/>\n"
                    "<text x=\"{2}\" y=\"22\" font-size=\"15\">{3}</text>\n",
                    kWidth, kHeight, kLeft, escaped(title_), where);
    double legendX = kLeft;
    for (const auto& [text, colour] : legend_) {
        out += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"38\" x2=\"{1:.1f}\" y2=\"38\" stroke=\"{2}\" stroke-width=\"3\"/>"
            "<text x=\"{3:.1f}\" y=\"42\" fill=\"{2}\">{4}</text>\n",
            legendX, legendX + 18, colour, legendX + 22, escaped(text));
        // Text width is only estimated, at 7 pixels a byte: a three-letter entry takes 34 + 21 =
        // 55, so the next one starts at 135.
        legendX += 34 + 7.0 * static_cast<double>(text.size());
    }
    // Only the left ticks draw grid lines; the right axis gets labels alone. The + 4 lowers the
    // text baseline so a label sits centred on its tick.
    for (double t : left_.ticks()) {
        out += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#eee\"/>\n",
                           kLeft, y(Side::Left, t), kLeft + kPlotW);
        out += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"{}\">{}</text>\n",
                           kLeft - 6, y(Side::Left, t) + 4, kLeftColour, ChartAxis::label(t));
    }
    for (double t : rightName_.empty() ? std::vector<double>{} : right_.ticks())
        out += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"{}\">{}</text>\n", kLeft + kPlotW + 6,
                           y(Side::Right, t) + 4, kRightColour, ChartAxis::label(t));
    // Ticks are in minutes while x takes seconds, hence t * 60.
    for (double t : time_.ticks())
        out += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(t * 60),
                           kTop + kPlotH + 18, ChartAxis::label(t));
    out += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">simulated minutes</text>\n",
                       kLeft + kPlotW / 2, kTop + kPlotH + 38);
    out += fmt::format(
        "<text transform=\"translate(18,{:.1f}) rotate(-90)\" text-anchor=\"middle\" fill=\"{}\">{}</text>\n",
        kTop + kPlotH / 2, kLeftColour, escaped(leftName_));
    if (!rightName_.empty())
        out += fmt::format("<text transform=\"translate({:.1f},{:.1f}) rotate(90)\" text-anchor=\"middle\" "
                           "fill=\"{}\">{}</text>\n",
                           kWidth - 14, kTop + kPlotH / 2, kRightColour, escaped(rightName_));
    out.reserve(out.size() + marks_.size() + body_.size() + 256); // the lines are most of a long run's chart
    // Marks go in before the lines so that the data is drawn over them, and the frame comes last
    // so that nothing hides its edge.
    out += marks_;
    out += body_;
    out += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#444\"/>\n",
                       kLeft, kTop, kPlotW, kPlotH);
    out += "</svg>\n";
    return out;
}

} // namespace smithyard
