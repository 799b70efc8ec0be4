// The drawn world and the game's own projection agree: a point drawn at a pixel is the point the camera
// projects there and the point a tap at that pixel aims its ray at, for the shop's camera and others.
#include "front/render/CameraView.h"
#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

struct Placement {
    Vec3 position;
    Vec3 rotation; // degrees
    float fieldOfView;
    Vec2 screen;
};

class CameraViewMatches : public ::testing::TestWithParam<Placement> {};

TEST_P(CameraViewMatches, TheGamesProjection) {
    engine::Scene scene;
    engine::SceneObject& object = scene.createObject("Camera");
    object.node().setLocalPosition(GetParam().position);
    object.node().setLocalEulerAngles(GetParam().rotation);
    auto& camera = object.addComponent<engine::Camera>();
    camera.fieldOfView = GetParam().fieldOfView;
    camera.screenSize = GetParam().screen;
    const front::CameraView view(camera);

    int inFront = 0;
    for (float x = -16; x <= 16; x += 4)
        for (float z = -6; z <= 44; z += 5)
            for (float y : {0.0f, 1.5f, 4.0f}) {
                const Vec3 world(x, y, z);
                const Vec3 expected = camera.worldToScreen(world);
                if (expected.z <= camera.nearClip) continue;
                ++inFront;
                const Vec2 drawn = view.toScreen(world, camera.screenSize);
                EXPECT_NEAR(drawn.x, expected.x, 0.05f) << x << " " << y << " " << z;
                EXPECT_NEAR(drawn.y, expected.y, 0.05f) << x << " " << y << " " << z;
                // A tap at the drawn pixel aims at the point.
                const engine::Ray ray = camera.screenRay(drawn);
                const Vec3 toPoint = world - ray.origin;
                const float off = glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction));
                EXPECT_LT(off, 0.01f) << x << " " << y << " " << z;
            }
    EXPECT_GT(inFront, 50);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraViewMatches,
                         ::testing::Values(Placement{{0, 84.3f, 85.9f}, {52, 180, 0}, 30, {1080, 1920}},
                                           Placement{{0, 60, 20}, {90, 0, 0}, 60, {1080, 1920}},
                                           Placement{{-20, 15, -30}, {20, 35, 5}, 45, {1920, 1080}}));

} // namespace
