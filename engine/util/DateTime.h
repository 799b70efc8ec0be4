#pragma once

// A calendar date and wall-clock time, already in the player's local time, and its text by a custom pattern.
//
// Pattern letters (a run of the same letter is one token):
//   yyyy (and longer) the year padded to the run's length, yy the last two digits, y the last digits
//   unpadded; M month, MM two-digit month; d day, dd two-digit day; H hour 0-23, HH two digits; h hour 1-12,
//   hh two digits; m / mm minutes; s / ss seconds.
// Any other character is literal; '...' or "..." quote literal text and \ escapes the next character.
// Month and day names (MMM, ddd and longer) are not supported and are reported as errors, as are an unclosed
// quote and a trailing backslash.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    std::string format(std::string_view pattern) const;

    // Seconds since 1970-01-01 00:00:00 taken as local time already: pure calendar arithmetic, no time zones.
    // Fractions of a second are dropped towards the past. Throws std::invalid_argument outside the years 1 to
    // 9999.
    static DateTime fromEpochSeconds(double secondsSinceEpochLocal);
    // The inverse of fromEpochSeconds, for a valid date.
    double toEpochSeconds() const;
    // "2026-01-01T09:00:00" exactly (a real date of the years 1 to 9999, a time of day); none otherwise.
    static std::optional<DateTime> fromIsoText(std::string_view text);

    bool operator==(const DateTime&) const = default;
};

} // namespace engine
