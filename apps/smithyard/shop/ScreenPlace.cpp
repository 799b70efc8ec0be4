/*
 * Gives logical screen positions for interface elements, by adding up offsets through the node
 * tree, and for world points, through the main camera.
 */
#include "apps/smithyard/shop/ScreenPlace.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace smithyard {

engine::Vec2 ScreenPlace::ofElement(const engine::SceneObject& element) {
    engine::Vec2 at(0.0f);
    // Nodes without a rect add nothing but do not end the climb, so offsets above them still
    // count.
    for (const engine::Node* n = &element.node(); n; n = n->parent())
        if (const auto* rect = n->object().getComponent<engine::UiRect>()) at += rect->position;
    return at;
}

engine::Vec2 ScreenPlace::ofWorld(const engine::Scene& scene, engine::Vec3 world, bool* inFront) {
    const engine::Camera* camera = scene.mainCamera();
    if (!camera) {
        if (inFront) *inFront = false;
        return {540.0f, 960.0f};
    }
    const engine::Vec3 p = camera->worldToScreen(world);
    // A point behind the camera still gets coordinates, so a caller that cares must read the flag.
    if (inFront) *inFront = p.z > 0.0f;
    return {p.x, p.y};
}

} // namespace smithyard
