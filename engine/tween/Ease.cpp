/*
 * Wraps ease::at in a linkable function, so callers need not include Ease.inl.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/Ease.inl"

namespace engine {

float evaluate(Ease ease, float t) {
    return ease::at(ease, t);
}

} // namespace engine
