#include "front/window/FixedStepClock.h"

#include <algorithm>

namespace front {

int FixedStepClock::takeSingleSteps() {
    const int steps = pendingSingleSteps_;
    pendingSingleSteps_ = 0;
    return steps;
}

int FixedStepClock::stepsFor(double elapsedSeconds) {
    if (paused_) return takeSingleSteps();
    accumulator_ += std::max(elapsedSeconds, 0.0) * speed_;
    const int due = static_cast<int>(accumulator_ / kStep);
    const int cap = kMaxStepsPerFrame * speed_;
    if (due > cap) {
        accumulator_ = 0; // the debt of a stall is forgiven, not paid off over the next frames
        return cap;
    }
    accumulator_ -= due * kStep;
    return due;
}

int FixedStepClock::stepsForScriptedFrame() {
    if (paused_) return takeSingleSteps();
    return speed_;
}

void FixedStepClock::setPaused(bool paused) {
    paused_ = paused;
    accumulator_ = 0; // time spent paused is not made up afterwards
}

void FixedStepClock::setSpeed(int multiplier) {
    speed_ = std::clamp(multiplier, 1, 64);
}

} // namespace front
