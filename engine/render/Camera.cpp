#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

#include <cmath>
#include <cstring>

namespace engine {

ENGINE_DEFINE_COMPONENT(Camera)

void Camera::reflect(Reflect<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("screenSize", &Camera::screenSize);
}

// Markers and sliders ask every frame: the camera's own placement and lens are worked out again only
// once the camera moved or its field of view changed.
const Camera::View& Camera::view() const {
    const uint64_t stamp = node().placementStamp();
    if (!view_.valid || view_.stamp != stamp ||
        std::memcmp(&view_.fieldOfView, &fieldOfView, sizeof(float)) != 0)
        view_ = {true,
                 stamp,
                 fieldOfView,
                 glm::inverse(node().rotation()),
                 node().position(),
                 std::tan(glm::radians(fieldOfView) * 0.5f)};
    return view_;
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const View& v = view();
    const Quat inv = v.inverseRotation;
    const Vec3 local = inv * (world - v.position);
    const float tanHalf = v.tanHalf;
    const float aspect = screenSize.x / screenSize.y;
    const float depth = local.z;
    const float safe = std::abs(depth) < 1e-6f ? 1e-6f : depth;
    const float ndcX = local.x / (safe * tanHalf * aspect);
    const float ndcY = local.y / (safe * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, depth};
}

Ray Camera::screenRay(Vec2 screen) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = screenSize.x / screenSize.y;
    const float ndcX = screen.x / screenSize.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / screenSize.y * 2.0f;
    const Vec3 local = glm::normalize(Vec3(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f));
    return {node().position(), glm::normalize(node().rotation() * local)};
}

Camera* Camera::main(const World& world) {
    // Looked up every frame by markers and sliders: two passes over the cameras, no list built.
    Camera* tagged =
        world.findFirst<Camera>([](const Camera& c) { return c.object().tag() == "MainCamera"; });
    return tagged ? tagged : world.findFirst<Camera>();
}

} // namespace engine
