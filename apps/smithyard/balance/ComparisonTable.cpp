/*
 * Lays out spreads and texts as a plain-text table. Both render functions first collect every cell
 * as text, header first, and hand the lot to aligned(), which can set column widths only once all
 * cells are known. value() formats each number and cell() adds the range to it; an infinite figure
 * stands for a milestone that was not reached.
 */
#include "apps/smithyard/balance/ComparisonTable.h"

#include "apps/smithyard/report/ChartAxis.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace smithyard {

std::string ComparisonTable::value(double v, bool isTime) {
    if (std::isinf(v)) return "never";
    if (isTime) {
        // Rounding comes before the split into hours, minutes and seconds, so 59.6 becomes 0:01:00
        // and not 0:00:60.
        const long s = std::lround(std::fabs(v));
        return fmt::format("{}{}:{:02}:{:02}", v < 0 ? "-" : "", s / 3600, s / 60 % 60, s % 60);
    }
    if (std::fabs(v) >= 100) return ChartAxis::label(std::round(v));
    std::string text = fmt::format("{:.2f}", v);
    // The two fixed decimals guarantee a dot, which stops this loop before it eats zeros of the
    // whole part: 20.00 becomes "20." and then 20, while 2.50 becomes 2.5.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string ComparisonTable::cell(const Spread& s, bool isTime) {
    std::string text =
        fmt::format("{} ({}-{})", value(s.median, isTime), value(s.p10, isTime), value(s.p90, isTime));
    // The count appears only when some runs fell short, such as 17/20.
    if (s.reached < s.runs) text += fmt::format(" {}/{}", s.reached, s.runs);
    return text;
}

bool ComparisonTable::clearDifference(const Spread& a, const Spread& b) {
    // If just one median is infinite the variants clearly differ; if both are, there is nothing to
    // tell them apart.
    if (std::isinf(a.median) || std::isinf(b.median)) return std::isinf(a.median) != std::isinf(b.median);
    // A range with an infinite p90 counts as zero width, which also avoids infinity minus
    // infinity, a NaN.
    const double widthA = std::isinf(a.p90) ? 0 : a.p90 - a.p10,
                 widthB = std::isinf(b.p90) ? 0 : b.p90 - b.p10;
    // Ranges of 10-14 and 11-19 are 4 and 8 wide, so the bar is 4: medians 12 and 17 differ
    // clearly, 12 and 16 do not.
    return std::fabs(b.median - a.median) > std::max(widthA, widthB) / 2;
}

std::string ComparisonTable::render(const std::vector<std::string>& variants, const std::vector<Row>& rows) {
    const bool ab = variants.size() == 2;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header = {""};
    header.insert(header.end(), variants.begin(), variants.end());
    if (ab) {
        header.push_back(variants[1] + " - " + variants[0]);
        header.push_back("beyond the seed spread?");
    }
    cells.push_back(header);
    for (const Row& row : rows) {
        std::vector<std::string> line = {row.name};
        line.insert(line.end(), row.texts.begin(), row.texts.end());
        for (const Spread& s : row.byVariant)
            line.push_back(cell(s, row.isTime));
        // Rows of text have no medians to subtract, so their lines end two cells short of the
        // header, which aligned() accepts.
        if (ab && row.byVariant.size() == 2 && row.texts.empty()) {
            const Spread &a = row.byVariant[0], &b = row.byVariant[1];
            const bool finite = !std::isinf(a.median) && !std::isinf(b.median);
            // Only the plus is added here, as value() writes the minus itself.
            line.push_back(finite ? (b.median >= a.median ? "+" : "") + value(b.median - a.median, row.isTime)
                                  : "-");
            line.push_back(clearDifference(a, b) ? "yes" : "no");
        }
        cells.push_back(line);
    }
    return aligned(cells);
}

std::string ComparisonTable::renderByVariant(const std::vector<std::string>& variants,
                                             const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header = {"variant"};
    for (const Row& row : rows)
        header.push_back(row.name);
    cells.push_back(header);
    for (size_t v = 0; v < variants.size(); ++v) {
        std::vector<std::string> line = {variants[v]};
        for (const Row& row : rows) {
            if (!row.texts.empty()) {
                // A missing text still takes up a cell, or the later columns would shift left.
                line.push_back(v < row.texts.size() ? row.texts[v] : "");
                continue;
            }
            // at() throws when a row without texts has fewer spreads than there are variants.
            const Spread& s = row.byVariant.at(v);
            line.push_back(value(s.median, row.isTime) +
                           (s.reached < s.runs ? fmt::format(" {}/{}", s.reached, s.runs) : ""));
        }
        cells.push_back(line);
    }
    return aligned(cells);
}

std::string ComparisonTable::aligned(const std::vector<std::vector<std::string>>& cells) {
    // Widths are sized by the first line, so there must be one and no later line may have more
    // cells.
    std::vector<size_t> widths(cells.front().size(), 0);
    for (const auto& line : cells)
        for (size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line[i].size());
    std::string out;
    for (const auto& line : cells) {
        std::string text;
        for (size_t i = 0; i < line.size(); ++i)
            text += fmt::format("{:<{}}  ", line[i], widths[i]);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out += text + "\n";
    }
    return out;
}

} // namespace smithyard
