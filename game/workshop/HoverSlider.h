#pragma once
// HoverSlider: the floating progress bars of the workshop. They live on the screen-space layer tagged
// "Hover" and follow a point of the world through the main camera's projection.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
} // namespace engine

namespace game {

class HoverSlider {
public:
    // Spawns a copy of `prefab` under the "Hover" layer: `slider` becomes its node and, when the copy has
    // children, `fill` the image on its first child. Without a prefab or a layer nothing is spawned.
    static void spawnUnderHover(engine::Scene& scene, const engine::Ref<engine::SceneObject>& prefab,
                                engine::Ref<engine::Node>& slider, engine::Ref<engine::Image>& fill);
    // Moves the slider's rect onto the screen projection of `world`.
    static void place(const engine::Ref<engine::Node>& slider, const engine::Camera* camera,
                      engine::Vec3 world);
    static void show(const engine::Ref<engine::Node>& slider, bool shown);
    static void setFill(const engine::Ref<engine::Image>& fill, float amount);
};

} // namespace game
