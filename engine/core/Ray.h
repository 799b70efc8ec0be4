#pragma once
// Ray: a half-line from an origin along a unit direction, as a camera casts one through a point of the
// screen and physics answers which collider it meets first.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

} // namespace engine
