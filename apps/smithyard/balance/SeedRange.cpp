/*
 * Reads seeds as a count or a range, told apart by "..", with number() judging every figure in
 * both forms.
 */
#include "apps/smithyard/balance/SeedRange.h"

#include <charconv>

namespace smithyard {

std::optional<uint64_t> SeedRange::number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: 18446744073709551616, which is 2^64, is out of range and
    // gives nothing.
    if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<SeedRange> SeedRange::parse(const std::string& text, std::string& problem) {
    const auto dots = text.find("..");
    if (dots == std::string::npos) {
        const auto n = number(text);
        // A count of 0 would make the backward range 1 to 0, though 0 is a valid seed in a range.
        if (!n || *n == 0) {
            problem = "must be a count N (seeds 1 to N) or a range FIRST..LAST of whole numbers from 0 to "
                      "2^64 - 1, e.g. 20 or 1..20";
            return std::nullopt;
        }
        return SeedRange{1, *n};
    }
    // Split at the first "..": "1..2..3" leaves "2..3" as the last number, which number() refuses.
    const auto first = number(text.substr(0, dots)), last = number(text.substr(dots + 2));
    if (!first || !last) {
        problem = "must be FIRST..LAST with whole numbers from 0 to 2^64 - 1, e.g. 1..20";
        return std::nullopt;
    }
    if (*first > *last) {
        problem = "must run upwards: FIRST..LAST with FIRST at most LAST";
        return std::nullopt;
    }
    return SeedRange{*first, *last};
}

} // namespace smithyard
