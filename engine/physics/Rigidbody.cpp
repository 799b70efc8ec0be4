/*
 * Reflection is given the isKinematic_ member itself, not setKinematic, which alone raises
 * kindVersion_ here.
 */
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Rigidbody)

void Rigidbody::setKinematic(bool kinematic) {
    // Setting the same value again must not count as a change, or physics would rebuild its lists
    // for nothing.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    ++kindVersion_;
}

void Rigidbody::reflect(Reflect<Rigidbody>& r) {
    r.field("velocity", &Rigidbody::velocity)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("friction", &Rigidbody::friction);
}

} // namespace engine
