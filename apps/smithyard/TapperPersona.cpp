/*
 * Looks for a crate at intervals of scene time and presses it through the scene's input, as a
 * touch would. act() keeps the pace, tapACrate() takes the first crate that is full grown and
 * visible, and screenPointOf() turns its place in the world into the point to press.
 */
#include "apps/smithyard/TapperPersona.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/economy/BoxCrate.h"

namespace smithyard {

void TapperPersona::act(engine::Scene& scene) {
    if (scene.time() < nextLook_) return;
    nextLook_ = scene.time() + 0.5; // a person glances at the shop twice a second
    tapACrate(scene);
}

std::optional<engine::Vec2> TapperPersona::screenPointOf(engine::Scene& scene,
                                                         const engine::SceneObject& object) {
    const engine::Camera* camera = scene.mainCamera();
    if (!camera) return std::nullopt;
    engine::Vec3 world = object.node().position();
    // The collider's centre can lie away from the node's origin, so it is the better point to aim
    // at.
    if (const auto* box = object.getComponent<engine::BoxCollider>())
        world = object.node().transformPoint(box->center);
    const engine::Vec3 s = camera->worldToScreen(world);
    // A point behind the camera can still project inside the screen's bounds, hence the test on z.
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > camera->screenSize.x || s.y > camera->screenSize.y)
        return std::nullopt;
    return engine::Vec2(s.x, s.y);
}

void TapperPersona::tapAt(engine::Scene& scene, engine::Vec2 point) {
    scene.input().tap(point);
}

bool TapperPersona::tapACrate(engine::Scene& scene) {
    for (game::BoxCrate* crate : scene.findAll<game::BoxCrate>()) {
        if (crate->node().localScale().x < 0.99f * crate->ogScale.x) continue; // still popping up
        if (auto point = screenPointOf(scene, crate->object())) {
            tapAt(scene, *point);
            return true;
        }
    }
    return false;
}

} // namespace smithyard
