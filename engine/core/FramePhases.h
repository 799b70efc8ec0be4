#pragma once
// FramePhases: the places in the frame where the services run, each a list of steps called in the order
// they were added. The world runs them in the frame's order:
//   Physics  once per fixed step, after the components' own fixed steps (dt is the fixed step);
//   Input    after the fixed steps, before the components' per-frame steps;
//   Motion   after routines resume and timed calls run: tweens advance, agents move;
//   Draw     the frame is drawn, before routines waiting for the end of the frame resume.
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

enum class FramePhase { Physics, Input, Motion, Draw };

class FramePhases {
public:
    using Step = std::function<void(float dt)>;

    void add(FramePhase phase, Step step) { steps_[index(phase)].push_back(std::move(step)); }
    void run(FramePhase phase, float dt) const {
        for (const Step& step : steps_[index(phase)])
            step(dt);
    }

private:
    static constexpr size_t index(FramePhase phase) { return static_cast<size_t>(phase); }
    std::array<std::vector<Step>, 4> steps_;
};

} // namespace engine
