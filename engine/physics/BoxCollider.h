#pragma once
// BoxCollider: a box on an object, for taps (rays from the camera) and, as a trigger, for noticing
// bodies that enter or leave it.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <optional>

namespace engine {

struct Ray;

class BoxCollider : public Component {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool isTrigger = false;

    // The box in world space, axis-aligned around the rotated box.
    void worldBounds(Vec3& min, Vec3& max) const;
    // Distance along the ray to the box, if it hits.
    std::optional<float> raycast(const Ray& ray) const;

    static void reflect(Reflect<BoxCollider>& r);
};

} // namespace engine
