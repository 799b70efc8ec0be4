// Selecting in the world: an Alt pick reaches what a tap at that point would, an interface element before
// the world behind it, and nothing over empty space.
#include "front/overlay/DevOverlay.h"

#include "engine/assembly/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(DevOverlay, APickSelectsWhatATapWouldReach) {
    Scene scene;
    SceneObject& cam = scene.createObject("Camera");
    cam.setTag("MainCamera");
    cam.node().setPosition(Vec3(0, 10, -10));
    cam.node().setForward(Vec3(0, -1, 1));
    const Camera& camera = cam.addComponent<Camera>();
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.setLayer(scene.layerNamed("UI"));
    SceneObject& panel = scene.createObject("Panel", &canvas.node());
    panel.addComponent<UiRect>().position = {100, 100};
    SceneObject& box = scene.createObject("Box");
    box.node().setPosition({0, 0, 3});
    box.addComponent<BoxCollider>();
    const Vec3 s = camera.worldToScreen({0, 0, 3});

    front::DevOverlay overlay([] { return std::optional<double>(); });
    overlay.pick(scene, {s.x, s.y});
    EXPECT_EQ(overlay.tree().selected(), &box);
    overlay.pick(scene, {100, 100});
    EXPECT_EQ(overlay.tree().selected(), &panel);
    overlay.pick(scene, {1000, 10});
    EXPECT_EQ(overlay.tree().selected(), nullptr);
}

} // namespace
