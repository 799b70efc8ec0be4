#include "engine/tween/EaseCurve.h"

namespace engine {

float evaluate(EaseCurve curve, float t) {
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

} // namespace engine
