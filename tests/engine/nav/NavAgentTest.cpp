// The agent component in a scene: the arrival test the game makes at the end of each frame (squared
// distance to the reported destination against the stopping distance, velocity exactly zero) completes.
#include "engine/nav/NavAgent.h"
#include "engine/assembly/Scene.h"
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Routine watchArrival(NavAgent& agent, double& arrivedAt) {
    for (;;) {
        co_await endOfFrame();
        if (distanceSquared(agent.destination(), agent.node().position()) <= agent.stoppingDistance &&
            lengthSquared(agent.velocity()) == 0.0f) {
            arrivedAt = agent.scene().time();
            co_return;
        }
    }
}

class NavAgentTest : public ::testing::TestWithParam<std::tuple<bool, float>> {};

TEST_P(NavAgentTest, ArrivesAndRestsWithinItsStoppingDistance) {
    const auto [withMesh, stopping] = GetParam();
    Scene scene;
    if (withMesh)
        scene.navigation().build({NavFloor{-10, -10, 10, 10}}, {NavObstacle{Vec3(0, 0.5f, 0), Vec3(1)}});
    SceneObject& o = scene.createObject("walker");
    o.node().setPosition(Vec3(-5, 0, -5));
    NavAgent& agent = o.addComponent<NavAgent>();
    agent.stoppingDistance = stopping;
    double arrivedAt = -1;
    agent.setDestination(Vec3(5, 0, 5));
    agent.startRoutine(watchArrival(agent, arrivedAt));
    scene.run(10.0, 1.0f / 60);
    ASSERT_GT(arrivedAt, 0.0);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_LE(glm::distance(o.node().position(), Vec3(5, 0, 5)), stopping + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavAgentTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(0.0f, 0.25f, 1.0f)));

TEST(NavAgentMoved, WalksOnFromWhereSomethingElsePutIt) {
    Scene scene;
    SceneObject& o = scene.createObject("walker");
    NavAgent& agent = o.addComponent<NavAgent>();
    o.node().setPosition(Vec3(3, 0, 3)); // e.g. placed by a spawn or a tween
    agent.setDestination(Vec3(3, 0, 6));
    scene.run(3.0, 1.0f / 60);
    EXPECT_NEAR(o.node().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(o.node().position().z, 6.0f, 1e-4f);
}

} // namespace
