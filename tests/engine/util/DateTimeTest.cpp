/*
 * Checks how calendar times become text and epoch seconds, and how text and seconds become
 * calendar times again. Tables of fixed inputs feed a single assertion per row, and a failure
 * prints the input that caused it, so a new case is just a new row. Two kinds of refusal are kept
 * apart: an unusable pattern or an out-of-range number of seconds throws std::invalid_argument,
 * while unreadable ISO text gives an empty result.
 */
#include "engine/util/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// The length of a run of one letter chooses the padding: year 5 is 0005 for yyyy, 05 for yy and 5
// for y. Hour 0 is 12 under h but 0 under H. Either kind of quote, or a backslash, makes text
// literal, and a letter with no meaning, such as T, is copied.
TEST(DateTimeTest, PatternTable) {
    const DateTime afternoon{2024, 3, 3, 14, 5, 9};
    const DateTime midnight{2005, 11, 28, 0, 0, 0};
    const DateTime noon{2005, 11, 28, 12, 30, 0};
    struct Case {
        DateTime time;
        const char* pattern;
        const char* expected;
    };
    for (const auto& c : std::vector<Case>{
             {afternoon, "HH:MM:ss", "14:03:09"}, // MM is the month, whatever it sits between
             {afternoon, "HH:mm:ss", "14:05:09"},
             {afternoon, "H:m:s", "14:5:9"},
             {afternoon, "hh:mm", "02:05"},
             {afternoon, "h", "2"},
             {midnight, "hh h HH H", "12 12 00 0"},
             {noon, "hh h HH", "12 12 12"},
             {afternoon, "dd/MM/yyyy", "03/03/2024"},
             {midnight, "d.M.yy", "28.11.05"},
             {afternoon, "yyyy-MM-dd T", "2024-03-03 T"},
             {DateTime{5, 1, 2, 3, 4, 5}, "yyyy|yy|y|yyyyy", "0005|05|5|00005"},
             {afternoon, "'HH:mm' HH", "HH:mm 14"},
             {afternoon, "\"day\" d", "day 3"},
             {afternoon, "\\H\\\\H", "H\\14"},
             {afternoon, "", ""},
         })
        EXPECT_EQ(c.time.format(c.pattern), c.expected) << '"' << c.pattern << '"';
}

// In turn: a run of three M, a run of four d, a quote that is not closed, and a final backslash
// with nothing after it to escape.
TEST(DateTimeTest, UnusablePatternsAreRefused) {
    const DateTime time{2024, 3, 3, 14, 5, 9};
    for (const char* pattern : {"MMM", "dddd", "'open", "HH\\"})
        EXPECT_THROW(time.format(pattern), std::invalid_argument) << '"' << pattern << '"';
}

// Fractions go down to the earlier second, not towards zero: -0.5 is 23:59:59 on the last day of
// 1969, where cutting off the fraction would give midnight of 1970. The last two rows are the ends
// of the accepted range.
TEST(DateTimeTest, FromEpochSecondsIsPlainCalendarArithmetic) {
    struct Case {
        double seconds;
        DateTime expected;
    };
    for (const auto& c : std::vector<Case>{
             {0, {1970, 1, 1, 0, 0, 0}},
             {1709474709, {2024, 3, 3, 14, 5, 9}},
             {1709474709.99, {2024, 3, 3, 14, 5, 9}},
             {951782400, {2000, 2, 29, 0, 0, 0}},
             {-1, {1969, 12, 31, 23, 59, 59}},
             {-0.5, {1969, 12, 31, 23, 59, 59}},
             {253402300799, {9999, 12, 31, 23, 59, 59}},
             {-62135596800, {1, 1, 1, 0, 0, 0}},
         })
        EXPECT_EQ(DateTime::fromEpochSeconds(c.seconds), c.expected) << c.seconds;
}

// The first two values lie one second outside either end. NaN compares false with everything, so a
// plain "below minimum or above maximum" test would let it through.
TEST(DateTimeTest, FromEpochSecondsRefusesTimesNoCalendarShows) {
    for (double seconds : {253402300800.0, -62135596801.0, 1e300, std::nan(""), HUGE_VAL})
        EXPECT_THROW(DateTime::fromEpochSeconds(seconds), std::invalid_argument) << seconds;
}

TEST(DateTimeTest, IsoTextReadsBackToTheSameSecond) {
    const auto t = DateTime::fromIsoText("2024-03-03T14:05:09");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (DateTime{2024, 3, 3, 14, 5, 9}));
    EXPECT_EQ(t->toEpochSeconds(), 1709474709.0);
    EXPECT_EQ(DateTime::fromEpochSeconds(DateTime{1, 1, 1, 0, 0, 0}.toEpochSeconds()),
              (DateTime{1, 1, 1, 0, 0, 0}));
    // In turn: 29 February in a common year, a space for the T, hour 24, a one-digit month, year
    // 0, a trailing zone letter, and no text.
    for (const char* bad : {"2026-02-29T09:00:00", "2026-01-01 09:00:00", "2026-01-01T24:00:00",
                            "2026-1-01T09:00:00", "0000-01-01T00:00:00", "2026-01-01T09:00:00Z", ""})
        EXPECT_FALSE(DateTime::fromIsoText(bad)) << '"' << bad << '"';
}

} // namespace
} // namespace engine
