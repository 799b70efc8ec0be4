/*
 * Writes a calendar date and time as text by a letter pattern, reads one back from a fixed ISO
 * form, and converts to and from seconds counted from 1970-01-01 00:00:00. No time zone is applied
 * in either direction. Bad patterns and seconds out of range throw, while ISO text that does not
 * fit gives an empty optional.
 */
#include "engine/util/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59: the years a date label can show.
constexpr double kFirstSecond = -62135596800.0;
constexpr double kLastSecond = 253402300799.0;

std::string padded(int value, std::size_t width) {
    return fmt::format("{:0{}d}", value, width);
}

// Longer runs pad to two digits as well, so HHH reads like HH.
std::string twoOrOne(int value, std::size_t run) {
    return run >= 2 ? padded(value, 2) : std::to_string(value);
}

// Midnight and noon both leave 0 and read as 12; 13 reads as 1.
int twelveHour(int hour) {
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// One or two letters show the year within its century, longer runs the whole year with the run as
// least width: 2005 gives "5", "05", "2005" for yyy and "02005" for yyyyy.
std::string yearText(int year, std::size_t run) {
    if (run == 1) return std::to_string(year % 100);
    if (run == 2) return padded(year % 100, 2);
    return padded(year, run);
}

[[noreturn]] void badPattern(std::string_view pattern, const std::string& what) {
    throw std::invalid_argument("date pattern \"" + std::string(pattern) + "\": " + what);
}

std::string numberToken(const DateTime& t, char letter, std::size_t run, std::string_view pattern) {
    switch (letter) {
    case 'y':
        return yearText(t.year, run);
    case 'H':
        return twoOrOne(t.hour, run);
    case 'h':
        return twoOrOne(twelveHour(t.hour), run);
    case 'm':
        return twoOrOne(t.minute, run);
    case 's':
        return twoOrOne(t.second, run);
    case 'M':
    case 'd':
        if (run > 2) badPattern(pattern, "names (" + std::string(run, letter) + ") are not supported");
        return twoOrOne(letter == 'M' ? t.month : t.day, run);
    }
    // Not reached for the letters isToken accepts. A letter added there needs a case here, or it
    // prints nothing.
    return {};
}

bool isToken(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's';
}

} // namespace

// Runs of one token letter become numbers, quoted text loses its quotes, a backslash copies the
// next character, and the rest stands for itself: at 9:05, H'h'mm gives 9h05.
std::string DateTime::format(std::string_view pattern) const {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (isToken(c)) {
            std::size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c)
                ++run;
            out += numberToken(*this, c, run, pattern);
            i += run;
        } else if (c == '\'' || c == '"') {
            // Only the same mark closes the quote, so the other kind and backslashes inside are
            // copied as they are.
            const auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) badPattern(pattern, "unclosed quote");
            out += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) badPattern(pattern, "ends with a lone backslash");
            out += pattern[i + 1];
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {
std::chrono::year_month_day calendarDate(int y, int m, int d) {
    return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                       std::chrono::day{static_cast<unsigned>(d)}};
}
} // namespace

double DateTime::toEpochSeconds() const {
    const std::chrono::sys_days date{calendarDate(year, month, day)};
    return static_cast<double>(date.time_since_epoch().count()) * 86400.0 + hour * 3600.0 + minute * 60.0 +
           second;
}

std::optional<DateTime> DateTime::fromIsoText(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss: digits everywhere but the five separators.
    constexpr std::string_view kShape = "0000-00-00T00:00:00";
    // Equal length keeps the indexing below within the text, and turns away a trailing zone or
    // fraction.
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t width) {
        int v = 0;
        for (std::size_t i = at; i < at + width; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    const DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // The shape alone would let 2023-02-29 through; the calendar check refuses it. 24:00:00 and a
    // 60th second are refused too.
    if (t.year < 1 || !calendarDate(t.year, t.month, t.day).ok() || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    return t;
}

DateTime DateTime::fromEpochSeconds(double secondsSinceEpochLocal) {
    // Negating the whole range test also refuses NaN, for which both comparisons are false. The
    // extra second admits fractions within the last one.
    if (!(secondsSinceEpochLocal >= kFirstSecond && secondsSinceEpochLocal < kLastSecond + 1.0))
        throw std::invalid_argument(
            "DateTime::fromEpochSeconds: " + fmt::format("{}", secondsSinceEpochLocal) +
            " s lies outside the years 1 to 9999");
    using namespace std::chrono;
    // Rounding down matters before 1970: -0.5 becomes -1, which is 23:59:59 on 1969-12-31, where a
    // bare cast would give midnight of the next day.
    const auto total = static_cast<long long>(std::floor(secondsSinceEpochLocal));
    const sys_seconds instant{seconds{total}};
    // Also rounded down, so the time left over is not negative: -1 s falls on day -1 with 86399 s
    // into it.
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss clock{instant - day};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())),
                    static_cast<int>(clock.hours().count()),
                    static_cast<int>(clock.minutes().count()),
                    static_cast<int>(clock.seconds().count())};
}

} // namespace engine
