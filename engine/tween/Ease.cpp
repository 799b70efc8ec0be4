#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

namespace engine {

namespace {

template <class Curve> float run(float t) {
    return Curve::run(t, 0.0f, 1.0f);
}

float interior(Ease ease, float t) {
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

} // namespace

float evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return interior(ease, t);
}

} // namespace engine
