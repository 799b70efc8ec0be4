#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Rigidbody)

void Rigidbody::reflect(Reflect<Rigidbody>& r) {
    r.field("velocity", &Rigidbody::velocity)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("friction", &Rigidbody::friction);
}

} // namespace engine
