// A node's placement stamp changes with anything that may move it in the world, and only then: caches of
// world bounds and of agents' positions rely on both halves.
#include "engine/assembly/Scene.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

struct Move {
    const char* what;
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
    const uint64_t before = self.node().placementStamp();
    GetParam().apply(grandparent.node(), parent.node(), self.node(), elsewhere.node());
    EXPECT_EQ(self.node().placementStamp() != before, GetParam().moves) << GetParam().what;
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
        Move{"the same position again",
             [](Node& g, Node&, Node&, Node&) { g.setLocalPosition(Vec3(1, 2, 3)); }, false},
        Move{"another tree moved", [](Node&, Node&, Node&, Node& e) { e.setPosition(Vec3(9, 9, 9)); },
             false}));

} // namespace
