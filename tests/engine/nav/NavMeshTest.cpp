#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

using engine::NavBuildSettings;
using engine::NavFloor;
using engine::NavMesh;
using engine::NavObstacle;
using engine::Vec3;

namespace {

// A 20 x 20 room with a 4 x 4 crate in its middle.
const NavFloor kRoom{-10.0f, -10.0f, 10.0f, 10.0f};
const NavObstacle kCrate{Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 1.0f, 2.0f)};

float distanceToFootprint(Vec3 p, const NavObstacle& box) {
    const float dx = std::max(0.0f, std::abs(p.x - box.centre.x) - box.halfExtents.x);
    const float dz = std::max(0.0f, std::abs(p.z - box.centre.z) - box.halfExtents.z);
    return std::hypot(dx, dz);
}

// The closest any point of the corner path comes to the box, sampled every centimetre.
float closestApproach(const std::vector<Vec3>& corners, const NavObstacle& box) {
    float closest = distanceToFootprint(corners.front(), box);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1];
        const Vec3 b = corners[i];
        const int samples = std::max(1, static_cast<int>(glm::distance(a, b) / 0.01f));
        for (int k = 1; k <= samples; ++k)
            closest = std::min(closest, distanceToFootprint(glm::mix(a, b, float(k) / float(samples)), box));
    }
    return closest;
}

void expectExactly(Vec3 actual, Vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

struct PathCase {
    const char* name;
    Vec3 start;
    Vec3 end;
};

class NavMeshPath : public testing::TestWithParam<PathCase> {};

TEST_P(NavMeshPath, WalksAroundTheCrateKeepingTheAgentRadiusClear) {
    const auto mesh = NavMesh::build({kRoom}, {kCrate});
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh->findPath(GetParam().start, GetParam().end, corners));

    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the crate";
    expectExactly(corners.front(), GetParam().start);
    expectExactly(corners.back(), GetParam().end);
    for (const Vec3& c : corners)
        EXPECT_EQ(c.y, 0.0f);
    // The mesh edge may stray from the carved outline by up to a cell or so, never into the crate.
    EXPECT_GT(closestApproach(corners, kCrate), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(NavMesh, NavMeshPath,
                         testing::Values(PathCase{"straightAcross", Vec3(-6, 0, 0.1f), Vec3(6, 0, 0)},
                                         PathCase{"diagonal", Vec3(-5, 0, -4), Vec3(4, 0, 5)},
                                         PathCase{"alongTheFace", Vec3(-3, 0, -2.6f), Vec3(3, 0, 2.6f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshPathPartial, EndsAtTheReachablePointNearestAnUnreachableGoal) {
    // Two floors with a 2-unit gap between them.
    const auto mesh = NavMesh::build({{-10, -5, -1, 5}, {1, -5, 10, 5}}, {});
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh->findPath(Vec3(-5, 0, 0), Vec3(5, 0, 2), corners));

    const Vec3 end = corners.back();
    EXPECT_LT(end.x, -1.0f) << "the path must stay on the starting floor";
    EXPECT_GT(end.x, -1.6f) << "and end at its edge facing the goal";
    EXPECT_NEAR(end.z, 2.0f, 0.2f);
}

TEST(NavMeshPathPartial, OverheadBoxesDoNotBlockButLowOnesDo) {
    const NavObstacle overhead{Vec3(0, 3.5f, 0), Vec3(2, 0.5f, 2)};
    const NavObstacle kneeHigh{Vec3(0, 0.25f, 0), Vec3(2, 0.25f, 2)};
    std::vector<Vec3> corners;

    ASSERT_TRUE(NavMesh::build({kRoom}, {overhead})->findPath(Vec3(-6, 0, 0), Vec3(6, 0, 0), corners));
    EXPECT_EQ(corners.size(), 2u);
    ASSERT_TRUE(NavMesh::build({kRoom}, {kneeHigh})->findPath(Vec3(-6, 0, 0), Vec3(6, 0, 0), corners));
    EXPECT_GT(corners.size(), 2u);
}

// Asked again, a mesh hands out the very corners it found before, also once thousands of other questions
// have come between, for a winding walk longer than most, for a partial path and for a question without
// an answer. The reference mesh is asked each question once, so it has nothing to remember.
TEST(NavMeshPathRepeated, GivesTheSameCornersAsTheFirstAsking) {
    // Crates alternately leave a gap at the top and the bottom of the room, so walks across it wind.
    std::vector<NavObstacle> slalom;
    for (int i = 0; i < 4; ++i)
        slalom.push_back({Vec3(-6.0f + 4.0f * i, 1.0f, i % 2 ? 2.0f : -2.0f), Vec3(0.5f, 1.0f, 8.0f)});
    const auto mesh = NavMesh::build({kRoom}, slalom);
    const auto reference = NavMesh::build({kRoom}, slalom);

    std::vector<std::pair<Vec3, Vec3>> questions = {
        {Vec3(-9, 0, 0), Vec3(9, 0, 0)},        // winds through every gap
        {Vec3(-9, 0, 0), Vec3(-9, 0, 0)},       // already there
        {Vec3(-9, 0, 0), Vec3(0, 0, 500)},      // no walkable point near the goal
        {Vec3(-9, 0, 0.0f), Vec3(9, 0, -0.0f)}, // the same but for the sign of a zero
    };
    for (int x = -9; x <= 9; ++x)
        for (int z = -9; z <= 9; ++z)
            for (int goal = 0; goal < 16; ++goal)
                questions.push_back({Vec3(x + 0.25f, 0, z + 0.5f), Vec3(8.5f, 0, -9.0f + 1.1f * goal)});

    std::vector<std::vector<Vec3>> answers;
    std::vector<bool> found;
    for (const auto& [start, end] : questions) {
        answers.emplace_back();
        found.push_back(reference->findPath(start, end, answers.back()));
    }
    ASSERT_GT(answers[0].size(), 8u) << "the winding walk should have many corners";
    ASSERT_FALSE(found[2]);

    std::vector<Vec3> corners;
    for (int round = 0; round < 2; ++round)
        for (std::size_t q = questions.size(); q-- > 0;) {
            const bool ok = mesh->findPath(questions[q].first, questions[q].second, corners);
            ASSERT_EQ(ok, found[q]) << "question " << q << ", round " << round;
            ASSERT_EQ(corners.size(), answers[q].size()) << "question " << q << ", round " << round;
            for (std::size_t i = 0; i < corners.size(); ++i)
                expectExactly(corners[i], answers[q][i]);
        }
}

// The goals of walks are remembered by their x and z. Goals that share one of the two, goals on the crate
// (whose nearest walkable points differ) and a goal given at another height, each asked from several
// starts, twice over, are answered just as a mesh asked the question for the first time answers it.
TEST(NavMeshPathRepeated, RemembersGoalsWithoutMixingThemUp) {
    const std::vector<Vec3> goals = {Vec3(6, 0, 3),       Vec3(6, 0, -3), Vec3(-6, 0, 3), Vec3(1.5f, 0, 0.5f),
                                     Vec3(0.5f, 0, 1.5f), Vec3(6, 1, 3),  Vec3(0, 0, 500)};
    const std::vector<Vec3> starts = {Vec3(-8, 0, -8), Vec3(8, 0, 8), Vec3(-8, 0, 8)};
    const auto mesh = NavMesh::build({kRoom}, {kCrate});
    std::vector<Vec3> corners;
    for (int round = 0; round < 2; ++round)
        for (const Vec3& start : starts)
            for (const Vec3& goal : goals) {
                std::vector<Vec3> fresh;
                const bool found = NavMesh::build({kRoom}, {kCrate})->findPath(start, goal, fresh);
                ASSERT_EQ(mesh->findPath(start, goal, corners), found);
                ASSERT_EQ(corners.size(), fresh.size());
                for (std::size_t i = 0; i < corners.size(); ++i)
                    expectExactly(corners[i], fresh[i]);
            }
}

TEST(NavMeshNearestPoint, ProjectsOntoTheWalkableFloor) {
    const auto mesh = NavMesh::build({kRoom}, {kCrate});

    expectExactly(*mesh->nearestPoint(Vec3(3, 0, 3)), Vec3(3, 0, 3));
    expectExactly(*mesh->nearestPoint(Vec3(3, 4, 3)), Vec3(3, 0, 3));

    const Vec3 pastTheWall = *mesh->nearestPoint(Vec3(15, 3, 1));
    EXPECT_GT(pastTheWall.x, 9.5f);
    EXPECT_LE(pastTheWall.x, 9.7f + 1e-4f) << "an agent's radius stays clear of the floor edge";
    EXPECT_FLOAT_EQ(pastTheWall.z, 1.0f);
    EXPECT_EQ(pastTheWall.y, 0.0f);

    const Vec3 insideTheCrate = *mesh->nearestPoint(Vec3(0.5f, 0, 1.9f));
    EXPECT_FLOAT_EQ(insideTheCrate.x, 0.5f);
    EXPECT_GE(insideTheCrate.z, 2.3f);
    EXPECT_LE(insideTheCrate.z, 2.5f);

    EXPECT_FALSE(mesh->nearestPoint(Vec3(500, 0, 500)).has_value());
}

struct BadBuild {
    const char* name;
    std::vector<NavFloor> floors;
    std::vector<NavObstacle> obstacles;
    NavBuildSettings settings;
    const char* message;
};

class NavMeshBuild : public testing::TestWithParam<BadBuild> {};

TEST_P(NavMeshBuild, RejectsBadInputNamingTheFault) {
    const BadBuild& c = GetParam();
    try {
        NavMesh::build(c.floors, c.obstacles, c.settings);
        FAIL() << "built a mesh from bad input";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

NavBuildSettings withCellSize(float size) {
    NavBuildSettings s;
    s.cellSize = size;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshBuild,
    testing::Values(BadBuild{"noFloor", {}, {}, {}, "no walkable floor"},
                    BadBuild{"invertedFloor", {kRoom, {5, 0, 1, 4}}, {}, {}, "floor 1 is empty"},
                    BadBuild{"negativeBox", {kRoom}, {{Vec3(0), Vec3(1, -1, 1)}}, {}, "obstacle 0"},
                    BadBuild{"zeroCellSize", {kRoom}, {}, withCellSize(0.0f), "settings"},
                    BadBuild{"hugeFloor", {{0, 0, 5000, 10}}, {}, {}, "cells a side"},
                    BadBuild{"allCarved", {kRoom}, {{Vec3(0), Vec3(11, 1, 11)}}, {}, "nothing walkable"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
