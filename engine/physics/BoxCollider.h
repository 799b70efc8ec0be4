#pragma once
// BoxCollider: a box on an object, for taps (rays from the camera) and, as a trigger, for noticing
// bodies that enter or leave it.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <cstdint>
#include <optional>

namespace engine {

struct Ray;

class BoxCollider : public Component {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    bool isTrigger() const { return isTrigger_; }
    void setCenter(Vec3 center);
    void setSize(Vec3 size);
    void setTrigger(bool trigger);
    // A new value whenever some box was moved on its object, resized or made a trigger or not: physics
    // keeps the boxes it tests and reads none of them again until this changes. Content sets the fields
    // of new boxes only, which physics takes in with the change of the scene.
    static uint64_t settingsVersion() { return settingsVersion_; }

    // The box in world space, axis-aligned around the rotated box; worked out again only after the box
    // or its placement changed.
    void worldBounds(Vec3& min, Vec3& max) const;
    // Distance along the ray to the box, if it hits.
    std::optional<float> raycast(const Ray& ray) const;

    static void reflect(Reflect<BoxCollider>& r);

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
    bool isTrigger_ = false;
    static inline uint64_t settingsVersion_ = 0;
    void computeWorldBounds(Vec3& min, Vec3& max) const;
    struct Bounds {
        bool valid = false;
        uint64_t stamp = 0;
        Vec3 center{0.0f}, size{0.0f}, min{0.0f}, max{0.0f};
    };
    mutable Bounds bounds_;
};

} // namespace engine
