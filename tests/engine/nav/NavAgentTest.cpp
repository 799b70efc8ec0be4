// The agent component in a scene: the arrival test the game makes at the end of each frame (squared
// distance to the reported destination against the stopping distance, velocity exactly zero) completes.
#include "engine/nav/NavAgent.h"
#include "engine/assembly/Scene.h"
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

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

// A walker that has arrived sleeps; whatever moves its node while it sleeps must wake it, so that on the
// next frame it stands on the walkable point nearest where it was put, as it would had it been watched
// every frame. The disturbance puts it inside the crate, off the mesh, and the crate's edge is where it
// must stand afterwards.
struct Disturbance {
    const char* name;
    void (*apply)(SceneObject& walker, SceneObject& holder, Vec3 offMesh);
};

const Disturbance kDisturbances[] = {
    {"placed", [](SceneObject& w, SceneObject&, Vec3 p) { w.node().setPosition(p); }},
    {"placedLocally", [](SceneObject& w, SceneObject&, Vec3 p) { w.node().setLocalPosition(p); }},
    {"carriedByItsParent",
     [](SceneObject& w, SceneObject& holder, Vec3 p) {
         w.node().setParent(&holder.node());
         w.scene().step(1.0f / 60);
         holder.node().setPosition(p - w.node().position());
     }},
    {"movedWhileDisabled",
     [](SceneObject& w, SceneObject&, Vec3 p) {
         NavAgent& agent = *w.getComponent<NavAgent>();
         agent.setEnabled(false);
         w.node().setPosition(p);
         w.scene().step(1.0f / 60);
         EXPECT_EQ(w.node().position(), p) << "a disabled agent does not move its node";
         agent.setEnabled(true);
     }},
    {"movedWhileInactive",
     [](SceneObject& w, SceneObject&, Vec3 p) {
         w.setActive(false);
         w.node().setPosition(p);
         w.scene().step(1.0f / 60);
         EXPECT_EQ(w.node().position(), p);
         w.setActive(true);
     }},
};

void PrintTo(const Disturbance& d, std::ostream* os) {
    *os << d.name;
}

class NavAgentAtRest : public ::testing::TestWithParam<Disturbance> {};

TEST_P(NavAgentAtRest, WakesWhenItsNodeIsMovedAndStandsOnTheMesh) {
    Scene scene;
    scene.navigation().build({NavFloor{-10, -10, 10, 10}}, {NavObstacle{Vec3(0, 0.5f, 0), Vec3(1)}});
    SceneObject& holder = scene.createObject("holder");
    SceneObject& o = scene.createObject("walker");
    o.node().setPosition(Vec3(-5, 0, 0));
    NavAgent& agent = o.addComponent<NavAgent>();
    agent.setDestination(Vec3(-3, 0, 0));
    scene.run(2.0, 1.0f / 60);
    ASSERT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_EQ(scene.navigation().awakeCount(), 0u) << "an agent at rest stays off the frame's list";

    const Vec3 offMesh(0.2f, 0.0f, 0.1f);
    GetParam().apply(o, holder, offMesh);
    scene.step(1.0f / 60);
    const Vec3 standing = o.node().position();
    EXPECT_GT(std::abs(standing.x), 1.0f) << "still inside the crate";
    EXPECT_NEAR(glm::distance(standing, *scene.navigation().mesh()->nearestPoint(offMesh)), 0.0f, 1e-4f);

    agent.setDestination(Vec3(0, 0, 5));
    scene.run(4.0, 1.0f / 60);
    EXPECT_NEAR(glm::distance(o.node().position(), Vec3(0, 0, 5)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Disturbances, NavAgentAtRest, ::testing::ValuesIn(kDisturbances),
                         [](const auto& info) { return std::string(info.param.name); });

// Agents come and go while others walk and sleep: a destroyed one is no longer told of its node, and the
// rest walk on in the order they were made.
TEST(NavAgentLifetime, DestroyedAgentsLeaveTheOthersWalking) {
    Scene scene;
    std::vector<SceneObject*> walkers;
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = scene.createObject("walker");
        o.node().setPosition(Vec3(float(i), 0, 0));
        o.addComponent<NavAgent>().setDestination(Vec3(float(i), 0, 3));
        walkers.push_back(&o);
    }
    scene.step(1.0f / 60);
    scene.destroy(*walkers[1]->getComponent<NavAgent>()); // walking
    scene.run(2.0, 1.0f / 60);
    EXPECT_EQ(scene.navigation().awakeCount(), 0u);
    scene.destroy(*walkers[2]->getComponent<NavAgent>()); // asleep
    scene.destroy(*walkers[3]);
    scene.run(0.5, 1.0f / 60);
    walkers[1]->node().setPosition(Vec3(7, 0, 7)); // its agent is gone: nothing to wake
    walkers[2]->node().setPosition(Vec3(8, 0, 8));
    walkers[0]->getComponent<NavAgent>()->setDestination(Vec3(0, 0, -3));
    scene.run(3.0, 1.0f / 60);
    EXPECT_NEAR(glm::distance(walkers[0]->node().position(), Vec3(0, 0, -3)), 0.0f, 1e-4f);
    EXPECT_EQ(walkers[1]->node().position(), Vec3(7, 0, 7));
    EXPECT_EQ(walkers[2]->node().position(), Vec3(8, 0, 8));
}

// The navigation moves walkers on untouched root nodes in runs, and every other walker one at a time. A
// walker under a parent that stays put at the origin is moved alone, yet must walk through the very same
// points, at the same velocities, facing the same way: a crowd of each kind, with corners to turn and stops
// to make, steps bit for bit alike.
TEST(NavAgentRuns, WalkersMovedTogetherTakeTheSameStepsAsWalkersMovedAlone) {
    const auto walkCrowd = [](bool underParents) {
        Scene scene;
        scene.navigation().build({NavFloor{-10, -10, 10, 10}}, {NavObstacle{Vec3(0, 0.5f, 0), Vec3(1.5f)}});
        SceneObject& still = scene.createObject("origin");
        std::vector<NavAgent*> walkers;
        for (int i = 0; i < 11; ++i) { // more than one run's worth
            SceneObject& o = scene.createObject("walker");
            if (underParents) o.node().setParent(&still.node());
            o.node().setPosition(Vec3(-6.0f + float(i), 0, -6.0f + 0.3f * float(i)));
            NavAgent& agent = o.addComponent<NavAgent>();
            agent.stoppingDistance = 0.25f * float(i % 3);
            agent.setDestination(Vec3(6.0f - float(i), 0, 6.0f));
            walkers.push_back(&agent);
        }
        std::vector<Vec3> track;
        for (int frame = 0; frame < 360; ++frame) {
            if (frame == 120) walkers[4]->setDestination(Vec3(-8, 0, 8));
            scene.step(1.0f / 60);
            for (const NavAgent* agent : walkers) {
                track.push_back(agent->node().position());
                track.push_back(agent->velocity());
                track.push_back(agent->node().forward());
            }
        }
        return track;
    };
    const std::vector<Vec3> together = walkCrowd(false);
    const std::vector<Vec3> alone = walkCrowd(true);
    ASSERT_EQ(together.size(), alone.size());
    for (std::size_t i = 0; i < together.size(); ++i)
        ASSERT_EQ(std::memcmp(&together[i], &alone[i], sizeof(Vec3)), 0)
            << "frame " << i / 33 << ", walker " << i / 3 % 11;
}

} // namespace
