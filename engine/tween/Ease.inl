#pragma once
// The ease and curve formulas, inline: the tweens evaluate them for every running tween every frame, and
// evaluate() (Ease.h, EaseCurve.h) is the same code out of line.
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

#include <tweeny/easing.h>

namespace engine::ease {

template <class Curve> float run(float t) {
    return Curve::run(t, 0.0f, 1.0f);
}

inline float interior(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return run<E::linearEasing>(t);
    case Ease::InOutSine:
        return run<E::sinusoidalInOutEasing>(t);
    case Ease::OutSine:
        return run<E::sinusoidalOutEasing>(t);
    case Ease::InSine:
        return run<E::sinusoidalInEasing>(t);
    case Ease::InOutCubic:
        return run<E::cubicInOutEasing>(t);
    case Ease::OutCubic:
        return run<E::cubicOutEasing>(t);
    case Ease::InCubic:
        return run<E::cubicInEasing>(t);
    case Ease::InOutQuad:
        return run<E::quadraticInOutEasing>(t);
    case Ease::Default:
    case Ease::OutQuad:
        return run<E::quadraticOutEasing>(t);
    }
    return t;
}

inline float at(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return interior(ease, t);
}

inline float at(EaseCurve curve, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
    case EaseCurve::None:
        return t;
    case EaseCurve::EaseIn:
        return t * t * (2.0f - t);
    case EaseCurve::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

} // namespace engine::ease
