#pragma once
// Physics: the fixed step. Loose bodies fall and settle; trigger boxes report bodies entering and leaving.
// Ray queries serve taps.
#include "engine/core/Life.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class World;
class SceneObject;
class BoxCollider;
struct Ray;

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}
    static constexpr float kGravity = 9.81f;
    static constexpr float kRestSpeed = 0.05f;

    void step(float dt);
    // The nearest non-trigger collider on an active object that the ray hits.
    SceneObject* raycast(const Ray& ray, float* distance = nullptr) const;

private:
    struct Contact {
        LifeId trigger;
        LifeId body;
        BoxCollider* triggerCollider;
        SceneObject* bodyObject;
        bool operator==(const Contact& o) const {
            return trigger.index == o.trigger.index && trigger.generation == o.trigger.generation &&
                   body.index == o.body.index && body.generation == o.body.generation;
        }
    };
    struct Box {
        BoxCollider* collider;
        SceneObject* object;
        class Rigidbody* body;
        Vec3 min, max;
        bool listened = true; // some component on its object hears trigger events
    };
    struct BodyEntry {
        class Rigidbody* body;
        Box* box;
        const BoxCollider* collider;
    };
    void gather();
    void integrate(float dt);
    void updateTriggers();

    World& world_;
    std::vector<Contact> contacts_;
    std::vector<Contact> current_;
    std::vector<Box> boxes_;
    std::vector<BodyEntry> bodies_;
    std::vector<BoxCollider*> colliderBuffer_;
    std::vector<class Rigidbody*> bodyBuffer_;
};

} // namespace engine
