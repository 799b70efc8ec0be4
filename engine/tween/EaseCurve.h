#pragma once

// The ease curves of normalised time that world-position tweens use: EaseIn is 2t² − t³ (starts gently and
// arrives still moving), EaseInOut is 3t² − 2t³ (smoothstep: gentle at both ends), None is linear.
// t is clamped to [0, 1]; NaN counts as 0.

#include <cstdint>

namespace engine {

// One byte: every running tween carries one.
enum class EaseCurve : uint8_t { None, EaseIn, EaseInOut };

float evaluate(EaseCurve curve, float t);

} // namespace engine
