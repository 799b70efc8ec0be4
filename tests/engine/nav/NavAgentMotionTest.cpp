/*
 * Walks single agents through a small room and checks that each comes to a complete stop at the
 * destination it reports. A test places the agent with warp, gives it a goal, then steps it at a
 * fixed rate through walkUntilArrived, which checks speed, collisions and progress after each
 * step. expectStaysAtRest then steps on to prove that nothing moves again. Positions and
 * velocities at rest are compared exactly, because the arrival test accepts no velocity but zero.
 */
#include "engine/nav/NavAgentMotion.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using engine::NavAgentMotion;
using engine::NavMesh;
using engine::NavObstacle;
using engine::Vec3;

namespace {

// Centre and half extents: the crate covers -2 to 2 in x and z, and 0 to 2 in height.
const NavObstacle kCrate{Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 1.0f, 2.0f)};

// A 20 x 20 room with a crate in its middle, and an island floor beyond a gap that no one can reach.
std::unique_ptr<NavMesh> shop() {
    // Each floor is given as least x, least z, greatest x, greatest z, so the gap runs from x = 10
    // to x = 12.
    return NavMesh::build({{-10, -10, 10, 10}, {12, -3, 16, 3}}, {kCrate});
}

// What the game checks at the end of every frame to decide that a walker has arrived.
bool gameSeesArrival(const NavAgentMotion& agent) {
    const Vec3 d = agent.destination() - agent.position();
    const Vec3 v = agent.velocity();
    // The squared distance is held against the plain stopping distance: 0.25 lets the agent be up
    // to 0.5 away, while 0 demands the exact point. For stopping distances up to 1, as used here,
    // resting within the stopping distance is enough to pass.
    return glm::dot(d, d) <= agent.stoppingDistance && glm::dot(v, v) == 0.0f;
}

bool insideCrate(Vec3 p) {
    // Strict comparisons, so a point on the crate's edge counts as outside. Height is ignored.
    return std::abs(p.x - kCrate.centre.x) < kCrate.halfExtents.x &&
           std::abs(p.z - kCrate.centre.z) < kCrate.halfExtents.z;
}

void expectExactly(Vec3 actual, Vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// Steps like the frame loop until the game's arrival test passes, checking on the way that the walker
// never speeds past its top speed, never walks through the crate and never gets farther from its goal.
// Returns the seconds it took, or a negative number if it never arrived.
float walkUntilArrived(NavAgentMotion& agent, float hz, float maxSeconds = 20.0f) {
    const float dt = 1.0f / hz;
    float remaining = agent.remainingDistance();
    for (float t = 0.0f; t < maxSeconds; t += dt) {
        // Tested before stepping, so an agent that is already there returns 0 without being moved.
        if (gameSeesArrival(agent)) return t;
        agent.step(dt);
        // The small factor leaves room for rounding in the length.
        EXPECT_LE(glm::length(agent.velocity()), agent.speed * 1.0001f);
        EXPECT_FALSE(insideCrate(agent.position()));
        EXPECT_LE(agent.remainingDistance(), remaining + 1e-5f) << "overshoot or oscillation";
        remaining = agent.remainingDistance();
    }
    // The loop tests before each step, so the result of the last one still has to be looked at.
    return gameSeesArrival(agent) ? maxSeconds : -1.0f;
}

// At rest, not merely stalled: the scene stops stepping agents that are at rest.
void expectStaysAtRest(NavAgentMotion& agent, float hz) {
    EXPECT_TRUE(agent.isAtRest());
    const Vec3 restingAt = agent.position();
    // The count is in steps, not seconds: 2 seconds at 60 Hz but 2 minutes at 1 Hz.
    for (int i = 0; i < 120; ++i) {
        agent.step(1.0f / hz);
        expectExactly(agent.velocity(), Vec3(0.0f));
        expectExactly(agent.position(), restingAt);
        ASSERT_TRUE(gameSeesArrival(agent));
    }
}

struct Walk {
    float stoppingDistance;
    float hz;
};

class NavAgentMotionArrival : public testing::TestWithParam<Walk> {};

TEST_P(NavAgentMotionArrival, RestsWithinStoppingDistanceWithZeroVelocity) {
    const auto mesh = shop();
    NavAgentMotion agent;
    agent.stoppingDistance = GetParam().stoppingDistance;
    ASSERT_TRUE(agent.warp(*mesh, Vec3(-6, 0, 0)));
    ASSERT_TRUE(agent.setDestination(*mesh, Vec3(6, 0, 3)));
    expectExactly(agent.destination(), Vec3(6, 0, 3));

    const float seconds = walkUntilArrived(agent, GetParam().hz);
    ASSERT_GE(seconds, 0.0f) << "never arrived";
    // Even the straight line, about 12.4 units, less a stopping distance of 1, takes 11.4 / 3.5 =
    // 3.25 seconds, so the bound holds for each case.
    EXPECT_GT(seconds, 3.0f) << "about 13 units at 3.5 per second cannot take less";
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_EQ(agent.position().y, 0.0f);
    if (agent.stoppingDistance == 0.0f) expectExactly(agent.position(), agent.destination());
    expectStaysAtRest(agent, GetParam().hz);
}

// The low rates make overshoot likely: at 1 Hz a full-speed step covers 3.5 units, yet the agent
// must still land on its goal. Distances are written in hundredths because test names cannot hold
// a decimal point, as in stop25at60Hz.
INSTANTIATE_TEST_SUITE_P(NavAgentMotion, NavAgentMotionArrival,
                         testing::Values(Walk{0.0f, 60}, Walk{0.25f, 60}, Walk{1.0f, 60}, Walk{0.0f, 10},
                                         Walk{1.0f, 10}, Walk{0.0f, 1}),
                         [](const auto& info) {
                             return "stop" + std::to_string(int(info.param.stoppingDistance * 100)) + "at" +
                                    std::to_string(int(info.param.hz)) + "Hz";
                         });

struct OffMesh {
    const char* name;
    Vec3 target;
    bool restsOnNearestPoint; // false: unreachable, rests at the end of the partial path instead
};

class NavAgentMotionOffMesh : public testing::TestWithParam<OffMesh> {};

TEST_P(NavAgentMotionOffMesh, RestsAtTheDestinationItReports) {
    const auto mesh = shop();
    for (float stoppingDistance : {0.0f, 0.25f}) {
        NavAgentMotion agent;
        agent.stoppingDistance = stoppingDistance;
        ASSERT_TRUE(agent.warp(*mesh, Vec3(-6, 0, -6)));
        ASSERT_TRUE(agent.setDestination(*mesh, GetParam().target));

        const Vec3 reported = agent.destination();
        // Shows that the destination was really moved off the requested target, rather than echoed
        // back.
        EXPECT_GT(glm::distance(reported, GetParam().target), 0.2f);
        EXPECT_LT(std::max(std::abs(reported.x), std::abs(reported.z)), 10.0f) << "outside the room";
        // Skipped for the island, whose target is itself walkable: its nearest point lies on the
        // island, not where the partial path ends.
        if (GetParam().restsOnNearestPoint) expectExactly(reported, *mesh->nearestPoint(GetParam().target));

        ASSERT_GE(walkUntilArrived(agent, 60), 0.0f)
            << "never arrived, stopping distance " << stoppingDistance;
        // The reported destination must not drift during the walk, since the arrival test measures
        // against it on each frame.
        expectExactly(agent.destination(), reported);
        expectStaysAtRest(agent, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(NavAgentMotion, NavAgentMotionOffMesh,
                         testing::Values(OffMesh{"insideTheCrate", Vec3(0.5f, 0, 1.9f), true},
                                         OffMesh{"pastTheWall", Vec3(2, 0, 14), true},
                                         OffMesh{"onTheUnreachableIsland", Vec3(14, 0, 0), false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AlreadyThere {
    float stoppingDistance;
    Vec3 offset; // from where the agent stands to the target
};

class NavAgentMotionAlreadyThere : public testing::TestWithParam<AlreadyThere> {};

// A target within the stopping distance counts as reached at once, so the agent stays where it
// stands instead of closing the remaining gap.
TEST_P(NavAgentMotionAlreadyThere, ArrivesAtOnceWithoutMoving) {
    const auto mesh = shop();
    NavAgentMotion agent;
    agent.stoppingDistance = GetParam().stoppingDistance;
    const Vec3 standing(5, 0, 5);
    agent.warp(*mesh, standing);
    ASSERT_TRUE(agent.setDestination(*mesh, standing + GetParam().offset));

    EXPECT_TRUE(gameSeesArrival(agent)) << "before any step";
    EXPECT_TRUE(agent.isAtRest());
    expectExactly(agent.position(), standing);
    expectStaysAtRest(agent, 60);
}

// The last offset is 0.5 long (0.3 and 0.4 along the axes), inside its stopping distance of 1.
INSTANTIATE_TEST_SUITE_P(NavAgentMotion, NavAgentMotionAlreadyThere,
                         testing::Values(AlreadyThere{0.0f, Vec3(0)}, AlreadyThere{0.25f, Vec3(0)},
                                         AlreadyThere{0.25f, Vec3(0.2f, 0, 0)},
                                         AlreadyThere{1.0f, Vec3(0.3f, 0, 0.4f)}));

TEST(NavAgentMotionSteering, ANewDestinationMidWalkIsTheOneReached) {
    const auto mesh = shop();
    NavAgentMotion agent;
    agent.warp(*mesh, Vec3(-6, 0, 0));
    agent.setDestination(*mesh, Vec3(6, 0, 3));
    // Half a second of walking, so the agent is under way when the goal changes.
    for (int i = 0; i < 30; ++i)
        agent.step(1.0f / 60);
    ASSERT_TRUE(agent.setDestination(*mesh, Vec3(-8, 0, -8)));

    ASSERT_GE(walkUntilArrived(agent, 60), 0.0f);
    expectExactly(agent.position(), Vec3(-8, 0, -8));
}

TEST(NavAgentMotionSteering, AgentsSentToOnePointDoNotDisturbEachOther) {
    const auto mesh = shop();
    NavAgentMotion first, second;
    first.warp(*mesh, Vec3(-6, 0, 6));
    second.warp(*mesh, Vec3(6, 0, 6));
    first.setDestination(*mesh, Vec3(0, 0, 6));
    second.setDestination(*mesh, Vec3(0, 0, 6));
    ASSERT_GE(walkUntilArrived(first, 60), 0.0f);
    ASSERT_GE(walkUntilArrived(second, 60), 0.0f);
    // Both stand on the very same point: agents neither block nor push one another.
    expectExactly(first.position(), second.position());

    // The second leaves while the first is stepped alongside it; the first must not stir.
    second.setDestination(*mesh, Vec3(6, 0, 6));
    for (int i = 0; i < 60; ++i) {
        first.step(1.0f / 60);
        second.step(1.0f / 60);
        expectExactly(first.velocity(), Vec3(0.0f));
        expectExactly(first.position(), Vec3(0, 0, 6));
    }
}

TEST(NavAgentMotionSteering, WithoutAMeshWalksStraightOntoTheExactTarget) {
    NavAgentMotion agent;
    agent.warp(Vec3(5, 0, 5));
    ASSERT_TRUE(agent.setDestinationDirect(Vec3(9, 0, -3)));
    // A target that is not a number is refused, and the earlier goal survives, as the walk below
    // shows.
    EXPECT_FALSE(agent.setDestinationDirect(Vec3(NAN, 0, 0)));

    ASSERT_GE(walkUntilArrived(agent, 60), 0.0f);
    expectExactly(agent.position(), Vec3(9, 0, -3));
    expectStaysAtRest(agent, 60);
}

TEST(NavAgentMotionSteering, TargetsFarFromTheMeshAreRefusedAndChangeNothing) {
    const auto mesh = shop();
    NavAgentMotion agent;
    agent.warp(*mesh, Vec3(5, 0, 5));
    agent.setDestination(*mesh, Vec3(-5, 0, -5));

    // No walkable point lies near enough, so both calls fail and leave the earlier goal and
    // position as they were. No step is taken in this test, so the agent still stands where the
    // first warp put it.
    EXPECT_FALSE(agent.setDestination(*mesh, Vec3(500, 0, 500)));
    EXPECT_FALSE(agent.warp(*mesh, Vec3(500, 0, 500)));
    expectExactly(agent.destination(), Vec3(-5, 0, -5));
    expectExactly(agent.position(), Vec3(5, 0, 5));
}

} // namespace
