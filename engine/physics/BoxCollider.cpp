/*
 * Holds a box given in its node's space and answers for it in world space. The setters raise a
 * version shared by all boxes, which tells physics to gather its lists again. Bounds are kept
 * until the node's placement stamp or the box's own values change, while a ray is taken into the
 * box's space and tested afresh on each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Node.h"
#include "engine/core/Ray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::reflect(Reflect<BoxCollider>& r) {
    r.field("center", &BoxCollider::center_)
        .field("size", &BoxCollider::size_)
        .field("isTrigger", &BoxCollider::isTrigger_);
}

void BoxCollider::setCenter(Vec3 center) {
    // Compared by bits, so a NaN equals itself and setting the same value again costs physics no
    // new gathering.
    if (std::memcmp(&center_, &center, sizeof(Vec3)) == 0) return;
    center_ = center;
    ++settingsVersion_;
}

void BoxCollider::setSize(Vec3 size) {
    if (std::memcmp(&size_, &size, sizeof(Vec3)) == 0) return;
    size_ = size;
    ++settingsVersion_;
}

void BoxCollider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ++settingsVersion_;
}

void BoxCollider::worldBounds(Vec3& min, Vec3& max) const {
    const uint64_t stamp = node().placementStamp();
    if (!bounds_.valid || bounds_.stamp != stamp ||
        std::memcmp(&bounds_.center, &center_, sizeof(Vec3)) != 0 ||
        std::memcmp(&bounds_.size, &size_, sizeof(Vec3)) != 0) {
        computeWorldBounds(bounds_.min, bounds_.max);
        bounds_ = {true, stamp, center_, size_, bounds_.min, bounds_.max};
    }
    min = bounds_.min;
    max = bounds_.max;
}

void BoxCollider::computeWorldBounds(Vec3& min, Vec3& max) const {
    Vec3 position, scale;
    Quat rotation;
    node().worldPlacement(position, rotation, scale);
    const Vec3 c = position + rotation * (scale * center_);
    // The box's half extents along each world axis: |R| times the scaled half size.
    const glm::mat3 r = glm::mat3_cast(rotation);
    // A mirrored node has a negative scale; without the magnitude, min could end up above max.
    const Vec3 half = glm::abs(scale * size_ * 0.5f);
    // A box of size 2 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
    Vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(r[axis]) * half[axis];
    min = c - extent;
    max = c + extent;
}

std::optional<float> BoxCollider::raycast(const Ray& ray) const {
    // Slab test in the box's own space, so rotated and scaled boxes are exact.
    const Mat4 toLocal = node().worldToLocal();
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f)) - center_;
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Vec3 half = size_ * 0.5f;
    // Starting at zero drops boxes behind the origin and gives distance 0 from inside one.
    float tMin = 0.0f, tMax = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing could give a NaN, so the origin alone decides.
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
    const Vec3 hitWorld = Vec3(node().localToWorld() * Vec4(o + center_ + d * tMin, 1.0f));
    return glm::length(hitWorld - ray.origin);
}

} // namespace engine
