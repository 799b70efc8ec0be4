#pragma once
// Camera: a perspective camera looking along its node's forward. Screen space is pixels with the origin
// at the top-left corner and y growing downwards, the same space as UiRect.
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Reflect.h"

#include <cstdint>

namespace engine {

class World;

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vec2 screenSize{1080.0f, 1920.0f};

    // x, y in pixels; z is the depth in front of the camera (negative behind it).
    Vec3 worldToScreen(Vec3 world) const;
    Ray screenRay(Vec2 screen) const;

    // The camera tagged "MainCamera", else the first camera, of the active ones; null when there is none.
    static Camera* main(const World& world);

    static void reflect(Reflect<Camera>& r);

private:
    struct View {
        bool valid = false;
        uint64_t stamp = 0;
        float fieldOfView = 0;
        Quat inverseRotation{};
        Vec3 position{0.0f};
        float tanHalf = 0;
    };
    const View& view() const;
    mutable View view_;
};

} // namespace engine
