#pragma once
// ComparisonTable: the variants' milestones and figures side by side, each as its median with the p10-p90
// range over the seeds. With two variants it adds the difference of the medians (second minus first) and
// whether it is clear: larger than half the wider of the two p10-p90 ranges, the seed-to-seed spread.
#include "apps/smithyard/balance/Percentiles.h"

#include <string>
#include <vector>

namespace smithyard {

class ComparisonTable {
public:
    struct Row {
        std::string name;
        bool isTime = false; // shown as h:mm:ss
        std::vector<Spread> byVariant;
        std::vector<std::string> texts; // instead of spreads: a cell of text per variant ("stalled 3/20")
    };
    static std::string render(const std::vector<std::string>& variants, const std::vector<Row>& rows);
    // Turned round for many variants (a range of values): a line per variant, a column per row, each cell
    // the median alone, with "r/n" when only r of the n runs reached it.
    static std::string renderByVariant(const std::vector<std::string>& variants,
                                       const std::vector<Row>& rows);
    static bool clearDifference(const Spread& a, const Spread& b);

private:
    static std::string aligned(const std::vector<std::vector<std::string>>& cells);
    static std::string cell(const Spread& s, bool isTime);
    static std::string value(double v, bool isTime);
};

} // namespace smithyard
