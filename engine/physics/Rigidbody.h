#pragma once
// Rigidbody: a loose object that physics moves: it falls under gravity, lands on the floor (y = 0) and
// slides to a stop, when its velocity becomes exactly zero. Kinematic bodies are moved by others
// (agents, tweens) and only take part in triggers.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <cstdint>

namespace engine {

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    Vec3 velocity{0.0f};
    bool useGravity = true;
    float friction = 6.0f; // per second, while on the floor

    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    // A new value whenever some body became kinematic or loose: physics keeps which bodies it moves and
    // looks at none of them again until this changes. Content sets the field of new bodies only, which
    // physics takes in with the change of the scene.
    static uint64_t kindVersion() { return kindVersion_; }

    static void reflect(Reflect<Rigidbody>& r);

private:
    bool isKinematic_ = false;
    static inline uint64_t kindVersion_ = 0;
};

} // namespace engine
