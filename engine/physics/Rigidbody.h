#pragma once
// Rigidbody: a loose object that physics moves: it falls under gravity, lands on the floor (y = 0) and
// slides to a stop, when its velocity becomes exactly zero. Kinematic bodies are moved by others
// (agents, tweens) and only take part in triggers.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    Vec3 velocity{0.0f};
    bool useGravity = true;
    bool isKinematic = false;
    float friction = 6.0f; // per second, while on the floor
    static void reflect(Reflect<Rigidbody>& r);
};

} // namespace engine
