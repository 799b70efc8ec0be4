#pragma once
// ScreenPlace: where things are on the game's logical screen (1080 x 1920, y down): a user-interface
// element's centre, with every parent rect's offset added, and a world point as the main camera sees it.
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

class ScreenPlace {
public:
    static engine::Vec2 ofElement(const engine::SceneObject& element);
    // Where a world point shows; the screen's centre when there is no camera. `inFront` says whether it
    // lies in front of the camera at all.
    static engine::Vec2 ofWorld(const engine::Scene& scene, engine::Vec3 world, bool* inFront = nullptr);
};

} // namespace smithyard
