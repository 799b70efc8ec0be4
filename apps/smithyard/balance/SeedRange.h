#pragma once
// SeedRange: the seeds a command plays, written the same way everywhere: a range "FIRST..LAST" (both
// included) or a count "N" (seeds 1 to N). Only unsigned decimal digits are read: a sign, a space or a
// fraction would otherwise turn into some other seed without a word, and "-1" into 2^64 - 1.
#include <cstdint>
#include <optional>
#include <string>

namespace smithyard {

struct SeedRange {
    uint64_t first = 1, last = 1;

    // How many seeds, up to 2^64 (which does not fit: saturated to the largest value).
    uint64_t count() const { return last - first == UINT64_MAX ? UINT64_MAX : last - first + 1; }

    // The range, or nothing; `problem` then says what is wrong.
    static std::optional<SeedRange> parse(const std::string& text, std::string& problem);
    // One unsigned decimal number, digits only.
    static std::optional<uint64_t> number(const std::string& text);
};

} // namespace smithyard
