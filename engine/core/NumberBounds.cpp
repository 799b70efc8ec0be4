/*
 * Checks JSON numbers against a lower and an upper limit and fails through the LoadContext with
 * the JSON place, the expected range and the value found.
 */
#include "engine/core/NumberBounds.h"

#include "engine/core/LoadContext.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double kMostCount = 10000;

std::string shown(const nlohmann::json& j) {
    return j.dump();
}

} // namespace

NumberBounds NumberBounds::notNegative() {
    return {0, true, DBL_MAX, "a number of 0 or more"};
}

NumberBounds NumberBounds::positive() {
    return {0, false, DBL_MAX, "a number above 0"};
}

NumberBounds NumberBounds::count() {
    return {0, true, kMostCount, "a whole number from 0 to 10,000"};
}

void NumberBounds::check(const nlohmann::json& j, LoadContext& ctx) const {
    // Lists are checked item by item, so a bad third item is reported at [2]; an empty list
    // passes.
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            PlaceGuard g(ctx, i);
            check(j[i], ctx);
        }
        return;
    }
    if (!j.is_number()) return; // the field's own reading names a value of the wrong kind
    const double value = j.get<double>();
    // With a least of 0, a value of 0 passes notNegative and count but fails positive.
    const bool aboveLeast = leastIncluded_ ? value >= least_ : value > least_;
    if (!std::isfinite(value) || !aboveLeast || value > most_)
        ctx.fail("expected " + words_ + ", found " + shown(j));
}

void NumberBounds::checkFiniteFloat(const nlohmann::json& j, LoadContext& ctx) {
    const double value = j.get<double>();
    // A double such as 1e39 is finite yet above FLT_MAX, about 3.4e38.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        ctx.fail("expected a number a float can hold, found " + shown(j));
}

} // namespace engine
