// The copy map of a spawn: what was added maps to its copy, whatever order adds and look-ups come in;
// anything else maps to itself.
#include "engine/core/CloneMap.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Mark : public Component {
    ENGINE_COMPONENT(Mark)
};
ENGINE_DEFINE_COMPONENT(Mark)

TEST(CloneMapTest, EachOriginalFindsItsCopyWhileAddsAndLookUpsInterleave) {
    Scene scene;
    std::vector<SceneObject*> originals, copies;
    std::vector<Component*> originalParts, copyParts;
    for (int i = 0; i < 12; ++i) {
        originals.push_back(&scene.createObject("o"));
        copies.push_back(&scene.createObject("c"));
        originalParts.push_back(&originals.back()->addComponent<Mark>());
        copyParts.push_back(&copies.back()->addComponent<Mark>());
    }
    SceneObject& outside = scene.createObject("outside");
    Component& outsidePart = outside.addComponent<Mark>();

    CloneMap map;
    // Added in an order the addresses do not follow, with look-ups between the adds.
    for (int i : {7, 2, 11, 0, 5, 9, 1, 3, 10, 4, 8, 6}) {
        map.add(originals[i], copies[i]);
        map.add(originalParts[i], copyParts[i]);
        EXPECT_EQ(map.map(originals[i]), copies[i]);
        EXPECT_EQ(map.map(&originals[i]->node()), &copies[i]->node());
        EXPECT_EQ(map.map(&outside), &outside);
        EXPECT_EQ(map.map(&outsidePart), &outsidePart);
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(map.map(originals[i]), copies[i]);
        EXPECT_EQ(map.map(originalParts[i]), copyParts[i]);
        EXPECT_EQ(map.map(copies[i]), copies[i]); // a copy is not an original
    }
    EXPECT_EQ(map.map(static_cast<Node*>(nullptr)), nullptr);
}

} // namespace
