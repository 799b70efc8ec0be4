#pragma once
// FixedStepClock: how many fixed 60 Hz steps a displayed frame runs. Wall time is gathered in an
// accumulator and spent in whole steps, so the game runs at the same pace whatever the display rate; after
// a stall (a dragged window, a slow frame) at most a few steps are run and the rest of the debt is dropped,
// so the game falls a little behind instead of spiralling. Paused, it runs nothing unless asked for a
// single step; the speed multiplier runs more steps per frame, never longer ones.
namespace front {

class FixedStepClock {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;

    // Steps for a displayed frame that follows `elapsedSeconds` of wall time.
    int stepsFor(double elapsedSeconds);
    // Steps for a displayed frame of a scripted session: exactly one (times the speed), whatever the time.
    int stepsForScriptedFrame();

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void stepOnce() { pendingSingleSteps_ += 1; } // while paused: one step on the next frame
    void setSpeed(int multiplier);
    int speed() const { return speed_; }

private:
    int takeSingleSteps();

    double accumulator_ = 0;
    bool paused_ = false;
    int pendingSingleSteps_ = 0;
    int speed_ = 1;
};

} // namespace front
