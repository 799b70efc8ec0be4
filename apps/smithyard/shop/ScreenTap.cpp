/*
 * Finds the screen point at which a finger would meet an object and sends a tap there through the
 * scene's input. Both lookups return nothing when there is no point to press, so callers must test
 * the result before tapping.
 */
#include "apps/smithyard/shop/ScreenTap.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace smithyard {

std::optional<engine::Vec2> ScreenTap::pointOf(engine::Scene& scene, const engine::SceneObject& object) {
    const engine::Camera* camera = scene.mainCamera();
    if (!camera) return std::nullopt;
    engine::Vec3 world = object.node().position();
    // The collider's centre is in the object's own space, so it goes through the node's transform;
    // without a box the node's position serves.
    if (const auto* box = object.getComponent<engine::BoxCollider>())
        world = object.node().transformPoint(box->center());
    const engine::Vec3 s = camera->worldToScreen(world);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > camera->screenSize.x || s.y > camera->screenSize.y)
        return std::nullopt;
    return engine::Vec2(s.x, s.y);
}

std::optional<engine::Vec2> ScreenTap::uiPointOf(const engine::SceneObject& ui) {
    if (!ui.activeInHierarchy()) return std::nullopt;
    const auto* rect = ui.getComponent<engine::UiRect>();
    if (!rect) return std::nullopt;
    return rect->screenPosition();
}

void ScreenTap::at(engine::Scene& scene, engine::Vec2 point) {
    scene.input().tap(point);
}

} // namespace smithyard
