#include "engine/physics/BoxCollider.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::reflect(Reflect<BoxCollider>& r) {
    r.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &BoxCollider::isTrigger);
}

void BoxCollider::worldBounds(Vec3& min, Vec3& max) const {
    const Mat4 m = node().localToWorld();
    min = Vec3(std::numeric_limits<float>::max());
    max = Vec3(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = center + size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

std::optional<float> BoxCollider::raycast(const Ray& ray) const {
    // Slab test in the box's own space, so rotated and scaled boxes are exact.
    const Mat4 toLocal = node().worldToLocal();
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f)) - center;
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Vec3 half = size * 0.5f;
    float tMin = 0.0f, tMax = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    // Back in world units: the local direction may be scaled.
    const Vec3 hitWorld = Vec3(node().localToWorld() * Vec4(o + center + d * tMin, 1.0f));
    return glm::length(hitWorld - ray.origin);
}

} // namespace engine
