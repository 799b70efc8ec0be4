/*
 * Builds the matrices once from the camera's node and lens, so a camera that moves needs a new
 * CameraView.
 */
#include "front/render/CameraView.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace front {

CameraView::CameraView(const engine::Camera& camera) {
    const engine::Node& node = camera.node();
    eye_ = node.position();
    const engine::Mat4 toLocal =
        glm::mat4_cast(glm::inverse(node.rotation())) * glm::translate(engine::Mat4(1.0f), -eye_);
    // A point 5 ahead of the camera has local z 5 and gets view z -5, in front of OpenGL's eye.
    view_ = glm::scale(engine::Mat4(1.0f), engine::Vec3(1, 1, -1)) * toLocal;
    const float aspect = camera.screenSize.x / camera.screenSize.y;
    projection_ = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

engine::Vec2 CameraView::toScreen(engine::Vec3 world, engine::Vec2 screenSize) const {
    const engine::Vec4 clip = viewProjection() * engine::Vec4(world, 1.0f);
    const engine::Vec2 ndc = engine::Vec2(clip) / clip.w;
    // The centre (0, 0) lands mid-screen; y is flipped, so 1 becomes row 0.
    return {(ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y};
}

} // namespace front
