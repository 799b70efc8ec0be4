/*
 * Checks how numbers become text in two families: grouped forms with a fixed count of decimals,
 * which depend on a culture, and plain shortest forms, which take none. Most grouped checks pass
 * their culture explicitly. The overloads without one read a shared current culture, so the test
 * that changes it has to put it back for whatever runs later in the same process.
 */
#include "engine/util/Culture.h"
#include "engine/util/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// One value and decimal count with the text expected in two cultures, which swap the roles of
// comma and point.
struct NCase {
    double value;
    int decimals;
    const char* enUS;
    const char* deDE;
};

// Rounding comes before grouping and before the sign is chosen: -0.04 at one decimal becomes zero
// and loses its minus. The double nearest 2.675 is slightly below it, so rounding the stored value
// would give 2.67 instead of 2.68. 1e21 does not fit a 64-bit integer, so the digits cannot come
// from such a cast. NaN and infinity ignore the decimals and read the same in both cultures.
const std::vector<NCase> kNCases = {
    {12345, 0, "12,345", "12.345"},
    {12345, 1, "12,345.0", "12.345,0"},
    {999, 0, "999", "999"},
    {1000, 0, "1,000", "1.000"},
    {1234567.89, 0, "1,234,568", "1.234.568"},
    {1234567.89, 1, "1,234,567.9", "1.234.567,9"},
    {-1234567.5, 0, "-1,234,568", "-1.234.568"},
    // Half away from zero, not to even.
    {2.25, 1, "2.3", "2,3"},
    {-2.25, 1, "-2.3", "-2,3"},
    {0.5, 0, "1", "1"},
    {2.5, 0, "3", "3"},
    {-0.5, 0, "-1", "-1"},
    {0.05, 1, "0.1", "0,1"},
    // Decided on the number as written, not its binary neighbour below it.
    {2.675, 2, "2.68", "2,68"},
    {1.005, 2, "1.01", "1,01"},
    // A carry that grows a new digit group.
    {999.95, 1, "1,000.0", "1.000,0"},
    {999999.5, 0, "1,000,000", "1.000.000"},
    {0.04, 1, "0.0", "0,0"},
    {-0.04, 1, "0.0", "0,0"},
    {-0.0, 0, "0", "0"},
    {0, 2, "0.00", "0,00"},
    {123, 3, "123.000", "123,000"},
    {1e21, 0, "1,000,000,000,000,000,000,000", "1.000.000.000.000.000.000.000"},
    {std::numeric_limits<double>::quiet_NaN(), 1, "NaN", "NaN"},
    {-std::numeric_limits<double>::infinity(), 0, "-Infinity", "-Infinity"},
};

TEST(FormatTest, NumbersInEnglishAndGerman) {
    for (const auto& c : kNCases) {
        EXPECT_EQ(NumberFormat::formatN(c.value, c.decimals, Culture::enUS()), c.enUS)
            << c.value << " N" << c.decimals;
        EXPECT_EQ(NumberFormat::formatN(c.value, c.decimals, Culture::deDE()), c.deDE)
            << c.value << " N" << c.decimals;
    }
}

// The group separator is U+202F, which takes three bytes in UTF-8, so the byte length of the text
// exceeds its character count.
TEST(FormatTest, FrenchGroupsWithNarrowNoBreakSpace) {
    EXPECT_EQ(NumberFormat::formatN1(1234567.5, Culture::frFR()), "1\u202F234\u202F567,5");
    EXPECT_EQ(NumberFormat::formatN0(-999, Culture::byName("fr-FR")), "-999");
}

TEST(FormatTest, ShortFormsFollowTheCurrentCulture) {
    // A copy, not a reference, so that it still holds the old culture after setCurrent.
    const Culture saved = Culture::current();
    EXPECT_EQ(Culture::current().name(), "en-US");
    EXPECT_EQ(NumberFormat::formatN0(12345), "12,345");
    Culture::setCurrent(Culture::byName("de-DE"));
    EXPECT_EQ(NumberFormat::formatN0(12345), "12.345");
    EXPECT_EQ(NumberFormat::formatN1(12345), "12.345,0");
    EXPECT_EQ(NumberFormat::formatN(12345, 2), "12.345,00");
    // EXPECT failures do not leave the test, so this line is reached even when a comparison above
    // it fails.
    Culture::setCurrent(saved);
    EXPECT_EQ(NumberFormat::formatN1(12345), "12,345.0");
}

// Accepted decimals run from 0 to kMaxDecimals inclusive; the two calls sit one step outside
// either end. The error for an unknown culture must contain the name that was asked for.
TEST(FormatTest, BadArgumentsAreNamed) {
    EXPECT_THROW(NumberFormat::formatN(1, -1, Culture::enUS()), std::invalid_argument);
    EXPECT_THROW(NumberFormat::formatN(1, NumberFormat::kMaxDecimals + 1, Culture::enUS()),
                 std::invalid_argument);
    try {
        Culture::byName("xx-YY");
        FAIL() << "an unknown culture must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("xx-YY"), std::string::npos) << error.what();
    }
}

// No exponent is used even for 1e21, whole numbers get no decimal point, and negative zero loses
// its sign.
TEST(FormatTest, PlainDecimalIsShortestAndUngrouped) {
    struct Case {
        double value;
        const char* expected;
    };
    for (const auto& c : std::vector<Case>{{120, "120"},
                                           {12.5, "12.5"},
                                           {0.1, "0.1"},
                                           {-3.25, "-3.25"},
                                           {0.001, "0.001"},
                                           {1234567, "1234567"},
                                           {1e21, "1000000000000000000000"},
                                           {-0.0, "0"},
                                           {std::numeric_limits<double>::infinity(), "Infinity"}})
        EXPECT_EQ(NumberFormat::plainDecimal(c.value), c.expected) << c.value;
}

// Floats need their own shortest form: 12.3f widened to double is about 12.30000019, so printing
// it as a double would show digits the float does not need in order to read back.
TEST(FormatTest, PlainFloatIsTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* expected;
    };
    for (const auto& c : std::vector<Case>{{12.3f, "12.3"},
                                           {0.1f, "0.1"},
                                           {150.0f, "150"},
                                           {-2.675f, "-2.675"},
                                           {16777216.0f, "16777216"},
                                           {-0.0f, "0"},
                                           {std::numeric_limits<float>::quiet_NaN(), "NaN"}})
        EXPECT_EQ(NumberFormat::plainFloat(c.value), c.expected) << c.value;
}

} // namespace
} // namespace engine
