#pragma once
// CameraView: the OpenGL view and projection of the main camera, built to agree exactly with
// Camera::worldToScreen and Camera::screenRay, so the pointer hits what is drawn. The camera looks along
// its node's +z with +x to the right of the screen; OpenGL's eye looks along -z, so the view flips z
// (which also mirrors the winding of every triangle on screen).
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace front {

class CameraView {
public:
    explicit CameraView(const engine::Camera& camera);
    const engine::Mat4& view() const { return view_; }
    const engine::Mat4& projection() const { return projection_; }
    engine::Mat4 viewProjection() const { return projection_ * view_; }
    engine::Vec3 eye() const { return eye_; }
    // Where a world point lands on the game's logical screen (pixels, y down), through the matrices.
    engine::Vec2 toScreen(engine::Vec3 world, engine::Vec2 screenSize) const;

private:
    engine::Mat4 view_;
    engine::Mat4 projection_;
    engine::Vec3 eye_;
};

} // namespace front
