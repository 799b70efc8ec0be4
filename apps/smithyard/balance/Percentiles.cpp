/*
 * Sorts a copy of the figures and interpolates between the ranks around the wanted one, with
 * infinity standing for a figure never reached.
 */
#include "apps/smithyard/balance/Percentiles.h"

#include <algorithm>
#include <cmath>

namespace smithyard {

// The fraction must lie within 0 to 1, as a larger one indexes past the end.
double Percentiles::at(std::vector<double> values, double fraction) {
    if (values.empty()) return kNever;
    std::sort(values.begin(), values.end());
    // For 10, 20 and 40 at 0.9 the rank is 1.8, giving 20 + 20 * 0.8 = 36.
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(below + 1, values.size() - 1);
    const double a = values[below], b = values[above];
    // Interpolating with infinity can give NaN (infinity times 0), so an exact rank returns its
    // own value.
    if (std::isinf(a) || std::isinf(b)) return rank == static_cast<double>(below) ? a : kNever;
    return a + (b - a) * (rank - static_cast<double>(below));
}

Spread Percentiles::of(const std::vector<double>& values) {
    Spread s;
    s.p10 = at(values, 0.1);
    s.median = at(values, 0.5);
    s.p90 = at(values, 0.9);
    s.runs = static_cast<int>(values.size());
    s.reached = static_cast<int>(
        std::count_if(values.begin(), values.end(), [](double v) { return !std::isinf(v); }));
    return s;
}

} // namespace smithyard
