#pragma once
// ScreenTap: what a scripted player does with a finger: finds where a world object shows on the screen
// through the main camera, and taps there.
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

class ScreenTap {
public:
    // Where a world object shows on the screen, if it is in front of the camera and on the screen.
    static std::optional<engine::Vec2> pointOf(engine::Scene& scene, const engine::SceneObject& object);
    // Where a UI element is, if it is shown.
    static std::optional<engine::Vec2> uiPointOf(const engine::SceneObject& ui);
    static void at(engine::Scene& scene, engine::Vec2 point);
};

} // namespace smithyard
