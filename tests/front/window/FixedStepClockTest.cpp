// The game's 60 Hz steps whatever the display does: slow, fast or uneven frames keep the pace, a stall
// costs a few steps and no more, pause holds, a single step steps once, and speed multiplies steps.
#include "front/window/FixedStepClock.h"

#include <gtest/gtest.h>

using front::FixedStepClock;

namespace {
int stepsOver(FixedStepClock& clock, double displayHz, double seconds) {
    int steps = 0;
    for (int frame = 0; frame < static_cast<int>(displayHz * seconds + 0.5); ++frame)
        steps += clock.stepsFor(1.0 / displayHz);
    return steps;
}
} // namespace

TEST(FixedStepClockTest, KeepsSixtyStepsASecondAtAnyDisplayRate) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
        FixedStepClock clock;
        EXPECT_NEAR(stepsOver(clock, hz, 10.0), 600, 1) << hz << " Hz";
    }
}

TEST(FixedStepClockTest, AStallCostsAFewStepsNotASpiral) {
    FixedStepClock clock;
    EXPECT_EQ(clock.stepsFor(5.0), FixedStepClock::kMaxStepsPerFrame);
    EXPECT_EQ(clock.stepsFor(1.0 / 60.0), 1); // the debt of the stall is not carried on
}

TEST(FixedStepClockTest, PauseSingleStepAndSpeed) {
    FixedStepClock clock;
    clock.setPaused(true);
    EXPECT_EQ(stepsOver(clock, 60, 1.0), 0);
    clock.stepOnce();
    EXPECT_EQ(clock.stepsFor(1.0 / 60.0), 1);
    EXPECT_EQ(clock.stepsFor(1.0 / 60.0), 0);
    EXPECT_EQ(clock.stepsForScriptedFrame(), 0);
    clock.setPaused(false);
    EXPECT_EQ(clock.stepsForScriptedFrame(), 1);
    clock.setSpeed(4);
    EXPECT_NEAR(stepsOver(clock, 60, 1.0), 240, 1);
    EXPECT_EQ(clock.stepsForScriptedFrame(), 4);
}
