/*
 * Forwards to the ease::at overload that Tweens::step calls directly for curves.
 */
#include "engine/tween/EaseCurve.h"

#include "engine/tween/Ease.inl"

namespace engine {

float evaluate(EaseCurve curve, float t) {
    return ease::at(curve, t);
}

} // namespace engine
