#pragma once

// Numbers as the player reads them. formatN mirrors the "N" number format the game's labels use: digits
// grouped in threes, a fixed count of decimals, written with a culture's separators (the current culture
// unless one is given). Rounding is half away from zero on the number as it prints in shortest form, so 2.25
// shows "2.3" and 2.675 with two decimals "2.68", as a player would expect; a value that rounds to zero never
// shows a minus sign. Non-finite values show "NaN", "Infinity" and "-Infinity".
//
// plainDecimal is the invariant, ungrouped, shortest text of a value: "120", "12.5", "0.001". plainFloat is
// the same for a single-precision value: the shortest text that reads back as that float, so 12.3f shows
// "12.3" and not the digits it gains when widened to a double.

#include "engine/util/Culture.h"

#include <string>

namespace engine {

class NumberFormat {
public:
    static constexpr int kMaxDecimals = 99;

    // decimals must lie in [0, kMaxDecimals]; otherwise std::invalid_argument names the count.
    static std::string formatN(double value, int decimals, const Culture& culture);
    static std::string formatN(double value, int decimals) {
        return formatN(value, decimals, Culture::current());
    }
    static std::string formatN0(double value) { return formatN(value, 0); }
    static std::string formatN1(double value) { return formatN(value, 1); }
    static std::string formatN0(double value, const Culture& culture) { return formatN(value, 0, culture); }
    static std::string formatN1(double value, const Culture& culture) { return formatN(value, 1, culture); }

    static std::string plainDecimal(double value);
    static std::string plainFloat(float value);
};

} // namespace engine
