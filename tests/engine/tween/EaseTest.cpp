/*
 * Checks evaluate() for the named eases and the custom curves against values worked out by hand.
 * Two tables pin each curve at its ends and at points between, another test pairs mirrored times
 * of the in-out eases, and the last one feeds times outside 0 to 1. The ends are compared exactly,
 * the inner points within a tolerance.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kTolerance = 1e-6f;

TEST(EaseTest, NamedEasesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        const char* name;
        // OutCubic, for example, gives 1 − 0.5³ = 0.875.
        float atHalf;
    };
    for (const auto& c : std::vector<Case>{
             {Ease::Linear, "Linear", 0.5f},
             {Ease::InOutSine, "InOutSine", 0.5f},
             {Ease::OutSine, "OutSine", std::sqrt(0.5f)},
             {Ease::InSine, "InSine", 1.0f - std::sqrt(0.5f)},
             {Ease::InOutCubic, "InOutCubic", 0.5f},
             {Ease::OutCubic, "OutCubic", 0.875f},
             {Ease::InCubic, "InCubic", 0.125f},
             {Ease::OutQuad, "OutQuad", 0.75f},
             {Ease::InOutQuad, "InOutQuad", 0.5f},
             {Ease::Default, "Default (out-quad)", 0.75f},
         }) {
        EXPECT_EQ(evaluate(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_NEAR(evaluate(c.ease, 0.5f), c.atHalf, kTolerance) << c.name;
        EXPECT_EQ(evaluate(c.ease, 1.0f), 1.0f) << c.name;
    }
}

// InOutCubic gives 4 · 0.1³ = 0.004 at 0.1 and 0.996 at 0.9, which add up to 1.
TEST(EaseTest, InOutCurvesAreSymmetricAroundTheMiddle) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutCubic, Ease::InOutQuad})
        for (float t : {0.1f, 0.25f, 0.4f})
            EXPECT_NEAR(evaluate(ease, t) + evaluate(ease, 1.0f - t), 1.0f, kTolerance) << t;
}

TEST(EaseTest, CustomCurvesAtStartMiddleAndEnd) {
    struct Case {
        EaseCurve curve;
        const char* name;
        // The quarter tells EaseInOut (0.15625) from None (0.25); at the half both give 0.5.
        float atQuarter, atHalf;
    };
    for (const auto& c : std::vector<Case>{
             {EaseCurve::None, "None", 0.25f, 0.5f},
             {EaseCurve::EaseIn, "EaseIn", 0.109375f, 0.375f},    // 2t² − t³
             {EaseCurve::EaseInOut, "EaseInOut", 0.15625f, 0.5f}, // 3t² − 2t³
         }) {
        EXPECT_EQ(evaluate(c.curve, 0.0f), 0.0f) << c.name;
        EXPECT_NEAR(evaluate(c.curve, 0.25f), c.atQuarter, kTolerance) << c.name;
        EXPECT_NEAR(evaluate(c.curve, 0.5f), c.atHalf, kTolerance) << c.name;
        EXPECT_EQ(evaluate(c.curve, 1.0f), 1.0f) << c.name;
    }
}

TEST(EaseTest, TimeOutsideTheTweenIsClamped) {
    // NaN fails every ordered comparison, so a plain clamp can let it through; a NaN result would
    // fail here, as it equals nothing.
    for (float t : {-0.5f, NAN}) {
        EXPECT_EQ(evaluate(Ease::OutSine, t), 0.0f) << t;
        EXPECT_EQ(evaluate(EaseCurve::EaseIn, t), 0.0f) << t;
    }
    EXPECT_EQ(evaluate(Ease::InOutCubic, 1.5f), 1.0f);
    EXPECT_EQ(evaluate(EaseCurve::EaseInOut, 7.0f), 1.0f);
}

} // namespace
} // namespace engine
