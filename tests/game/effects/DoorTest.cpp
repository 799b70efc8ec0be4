// The automatic door: open when a body comes into its trigger, shut when any body goes out of it.
#include "game/effects/Door.h"

#include "engine/assembly/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using game::Door;

namespace {

constexpr float kDt = 0.02f;
// The trigger is a cube of side 2 around this same point, so a body placed here is well inside.
// The other point is 10 away along z, far past the trigger's edge at 1.
const Vec3 kInside{0, 1, 0};
const Vec3 kOutside{0, 1, 10};

class DoorTest : public ::testing::Test {
protected:
    SceneObject& makeDoor(bool withAnimator) {
        SceneObject& door = scene.createObject("Door");
        door.node().setPosition({0, 1, 0});
        auto& trigger = door.addComponent<BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize(Vec3(2.0f));
        // The animator goes on before the door component, and leaving it out gives the door that
        // cannot move.
        if (withAnimator) door.addComponent<Animator>();
        door.addComponent<Door>();
        return door;
    }
    SceneObject& makeWalker(const std::string& name) {
        SceneObject& walker = scene.createObject(name);
        walker.node().setPosition(kOutside);
        walker.addComponent<BoxCollider>().setSize(Vec3(0.5f));
        auto& body = walker.addComponent<Rigidbody>();
        // The walkers are moved by setting their position, so neither gravity nor contacts should
        // move them in between.
        body.setKinematic(true);
        body.useGravity = false;
        return walker;
    }
    // Meant for doors made with an animator, since the component is used without a check.
    bool open(SceneObject& door) const { return door.getComponent<Animator>()->getBool("Open"); }
    Scene scene;
};

TEST_F(DoorTest, OpensForAnyComerAndShutsForAnyLeaverWhoeverIsStillInside) {
    SceneObject& door = makeDoor(true);
    SceneObject& a = makeWalker("a");
    SceneObject& b = makeWalker("b");
    scene.step(kDt);
    // The test does not set anim itself, so the door must have found the animator on its own
    // object.
    EXPECT_EQ(door.getComponent<Door>()->anim.get(), door.getComponent<Animator>());

    struct Move {
        SceneObject* walker;
        Vec3 to;
        bool openAfter;
    };
    // The door does not count who is inside. After a and b have entered, a leaving shuts it over
    // b. When a returns it opens, b leaving shuts it over a, and the last exit finds it shut
    // already.
    const std::vector<Move> moves = {{&a, kInside, true}, {&b, kInside, true},   {&a, kOutside, false},
                                     {&a, kInside, true}, {&b, kOutside, false}, {&a, kOutside, false}};
    for (size_t i = 0; i < moves.size(); ++i) {
        moves[i].walker->node().setPosition(moves[i].to);
        scene.step(kDt);
        EXPECT_EQ(open(door), moves[i].openAfter) << "move " << i << " of " << moves[i].walker->name();
    }
}

TEST_F(DoorTest, ADoorWithoutItsAnimatorLetsPeoplePassAndStaysAsItIs) {
    // The trigger still reports the walker, so both the entering and the leaving are handled
    // without an animator to drive.
    makeDoor(false);
    SceneObject& a = makeWalker("a");
    scene.step(kDt);
    a.node().setPosition(kInside);
    EXPECT_NO_THROW(scene.step(kDt));
    a.node().setPosition(kOutside);
    EXPECT_NO_THROW(scene.step(kDt));
}

} // namespace
