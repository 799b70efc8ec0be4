// A node's placement stamp changes with anything that may move it in the world, and only then: caches of
// world bounds and of agents' positions rely on both halves, and so does the node's own kept world
// placement, which must follow every move.
#include "engine/assembly/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

struct Move {
    const char* what;
    // The first three nodes form one chain, and `elsewhere` is a separate root: a change to it
    // must not touch self, unless a node of the chain is moved under it.
    std::function<void(Node& grandparent, Node& parent, Node& self, Node& elsewhere)> apply;
    bool moves;
};

class NodePlacementStamp : public ::testing::TestWithParam<Move> {};

TEST_P(NodePlacementStamp, ChangesExactlyWhenTheWorldPlacementMayHaveChanged) {
    Scene scene;
    SceneObject& grandparent = scene.createObject("grandparent");
    grandparent.node().setLocalPosition(Vec3(1, 2, 3));
    SceneObject& parent = scene.createObject("parent", &grandparent.node());
    SceneObject& self = scene.createObject("self", &parent.node());
    SceneObject& elsewhere = scene.createObject("elsewhere");
    // Grandparent stands at (1, 2, 3) and self keeps its default scale, so the cases that set "the
    // same" value again really write what is already there.
    const uint64_t before = self.node().placementStamp();
    GetParam().apply(grandparent.node(), parent.node(), self.node(), elsewhere.node());
    // The check works both ways: a move that leaves the stamp alone fails, and so does a stamp
    // that changes though nothing moved.
    EXPECT_EQ(self.node().placementStamp() != before, GetParam().moves) << GetParam().what;
}

TEST_P(NodePlacementStamp, KeptWorldPlacementFollowsTheMove) {
    Scene scene;
    SceneObject& grandparent = scene.createObject("grandparent");
    grandparent.node().setLocalPosition(Vec3(1, 2, 3));
    SceneObject& parent = scene.createObject("parent", &grandparent.node());
    parent.node().setLocalPosition(Vec3(0, 0, 4));
    parent.node().setLocalEulerAngles(Vec3(0, 30, 0));
    SceneObject& self = scene.createObject("self", &parent.node());
    self.node().setLocalPosition(Vec3(2, 0, 0));
    SceneObject& elsewhere = scene.createObject("elsewhere");
    elsewhere.node().setLocalPosition(Vec3(-7, 0, 1));
    Vec3 position, scale;
    Quat rotation;
    // Without this first call nothing would be kept yet, and the second call would work the
    // placement out for the first time, so a stale value could not be caught.
    self.node().worldPlacement(position, rotation, scale); // kept now, along the whole chain
    GetParam().apply(grandparent.node(), parent.node(), self.node(), elsewhere.node());
    self.node().worldPlacement(position, rotation, scale);
    // In a glm matrix world[3] is the translation column, and the first three columns are the
    // local axes, turned and scaled.
    const Mat4 world = self.node().localToWorld(); // worked out afresh through matrices
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(position[i], world[3][i], 1e-4f) << GetParam().what;
        EXPECT_NEAR(self.node().position()[i], world[3][i], 1e-4f) << GetParam().what;
        // The length of an axis column is the scale along that axis. With the parent's scale set
        // to 2, each column of self has length 2. This holds because the cases never combine an
        // uneven scale on an ancestor with a rotation below it, which would skew the axes.
        EXPECT_NEAR(scale[i], glm::length(Vec3(world[i])), 1e-4f) << GetParam().what;
    }
    glm::mat3 turn(world);
    // Dividing each axis by its scale leaves a pure rotation, which quat_cast needs; no case sets
    // a scale to zero.
    for (int i = 0; i < 3; ++i)
        turn[i] /= scale[i];
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1,
    // and only its size is compared.
    EXPECT_NEAR(std::abs(glm::dot(rotation, glm::quat_cast(turn))), 1.0f, 1e-4f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, NodePlacementStamp,
    ::testing::Values(
        Move{"own position", [](Node&, Node&, Node& n, Node&) { n.setLocalPosition(Vec3(0, 1, 0)); }, true},
        Move{"own world rotation", [](Node&, Node&, Node& n, Node&) { n.setEulerAngles(Vec3(0, 90, 0)); },
             true},
        Move{"parent's scale", [](Node&, Node& p, Node&, Node&) { p.setLocalScale(Vec3(2.0f)); }, true},
        Move{"grandparent's position", [](Node& g, Node&, Node&, Node&) { g.setPosition(Vec3(5, 0, 0)); },
             true},
        Move{"a new parent", [](Node&, Node&, Node& n, Node& e) { n.setParent(&e); }, true},
        Move{"the parent's new parent", [](Node&, Node& p, Node&, Node& e) { p.setParent(&e, false); }, true},
        Move{"own height", [](Node&, Node&, Node& n, Node&) { n.setLocalScaleY(1.5f); }, true},
        Move{"the same height again", [](Node&, Node&, Node& n, Node&) { n.setLocalScaleY(1.0f); }, false},
        Move{"the same position again",
             [](Node& g, Node&, Node&, Node&) { g.setLocalPosition(Vec3(1, 2, 3)); }, false},
        Move{"another tree moved", [](Node&, Node&, Node&, Node& e) { e.setPosition(Vec3(9, 9, 9)); },
             false}));

} // namespace
