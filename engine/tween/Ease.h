#pragma once

// The named eases a tween can run with, evaluated at normalised time t (clamped to [0, 1]; NaN counts as 0).
// The curves come from tweeny. Default is a soft deceleration (out-quad) for tweens that name no ease.
// The ends are exact, 0 at t = 0 and 1 at t = 1, so a finished tween lands precisely on its target.

#include <cstdint>

namespace engine {

// One byte: every running tween carries one.
enum class Ease : uint8_t {
    Default,
    Linear,
    InOutSine,
    OutSine,
    InSine,
    InOutCubic,
    OutCubic,
    InCubic,
    OutQuad,
    InOutQuad
};

float evaluate(Ease ease, float t);

} // namespace engine
