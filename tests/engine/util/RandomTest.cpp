/*
 * Checks that the random generator repeats exactly for a given seed and respects its ranges. Raw
 * 32-bit output is compared with known values first, since the integer and float draws are then
 * tested as ranges. Integer ranges leave out their upper bound, while float ranges include both.
 * Seeds are fixed, so a failure can be reproduced.
 */
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, MatchesThePublishedGeneratorOutput) {
    // The generator's reference run for seed 42 on stream 54: the sequence is the same on every machine.
    Random random(42);
    for (std::uint32_t expected :
         {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(random.nextU32(), expected);
}

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    // Mixes three kinds of draw, 150 values in all, so two sequences agree only if all kinds
    // advance the generator alike.
    auto draw = [](Random& random) {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(random.range(-10, 10)));
            values.push_back(random.range(-2.0f, 5.0f));
            values.push_back(random.value01());
        }
        return values;
    };
    Random a(7), b(7), other(8);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    // This generator has already been drawn from, so reseeding must discard its advanced state as
    // well as its old seed.
    other.reseed(7);
    EXPECT_EQ(first, draw(other));
}

// With at most 7 possible values, 2000 draws leave practically no chance of missing one. The range
// -3 to 3 must yield exactly 6 values, -3 to 2.
TEST(RandomTest, IntRangeCoversEveryValueButTheUpperBound) {
    struct Case {
        int min, max;
    };
    for (const auto& c : std::vector<Case>{{0, 1}, {0, 2}, {0, 7}, {-3, 3}, {5, 9}, {-20, -15}}) {
        Random random(123);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

// An empty or reversed range returns its minimum. The span from INT_MIN to INT_MAX is 4294967295,
// which does not fit an int, so the width cannot be computed as one.
TEST(RandomTest, IntRangeEdges) {
    Random random(9);
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(4, 2), 4);
    // The full span of int must neither overflow nor return the excluded top.
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
}

// Feeding raw values straight to mapToRange hits both ends without waiting for a rare draw.
// Reversed bounds are allowed: from 5 to -2.5, raw 0 gives 5. The raw value 0x80000000 is a hair
// above half, so the middle is compared with a tolerance.
TEST(RandomTest, FloatRangeReachesBothBoundsExactly) {
    struct Case {
        float min, max;
    };
    for (const auto& c :
         std::vector<Case>{{0.0f, 1.0f}, {-3.7f, 12.1f}, {0.1f, 0.3f}, {5.0f, -2.5f}, {2.0f, 2.0f}}) {
        EXPECT_EQ(Random::mapToRange(0u, c.min, c.max), c.min) << c.min << ".." << c.max;
        EXPECT_EQ(Random::mapToRange(0xFFFFFFFFu, c.min, c.max), c.max) << c.min << ".." << c.max;
        const float middle = Random::mapToRange(0x80000000u, c.min, c.max);
        EXPECT_NEAR(middle, (c.min + c.max) / 2, 1e-5f) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, FloatDrawsStayWithinBounds) {
    Random random(5);
    for (int i = 0; i < 5000; ++i) {
        const float v = random.range(-1.5f, 0.25f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 0.25f);
        const float u = random.value01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

} // namespace
} // namespace engine
