// A walker sent somewhere calls back once it has come to rest there, facing the way it was asked to.
#include "game/frame/AIMovement.h"
#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Animator.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace game;
using engine::Vec3;

namespace {

// Sends a walker to a point with GoTo and steps the scene until the arrival shows as a callback, a
// log line, a cleared "walk" flag and a new facing. The fixture wires agent, animator and movement
// together on one object and captures the scene's log in memory. The tests cover arrival on the
// spot, arrival after a slide, two overlapping walks, a missing agent and a walker destroyed on
// the way.
constexpr float kDt = 0.02f;
// Ends with the name of the fixture's object, so renaming the walker there means changing this
// text too.
const std::string kReached = "<color=green> Reached </color>Walker";

class AIMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.log().attach(sink);
        engine::SceneObject& walker = scene.createObject("Walker");
        scene.beginBatch();
        agent = &walker.addComponent<engine::NavAgent>();
        // The range is held against a squared distance, so 0.25 means within 0.5 units of the
        // target.
        agent->stoppingDistance = 0.25f;
        animator = &walker.addComponent<engine::Animator>();
        movement = &walker.addComponent<AIMovement>();
        // Both references are set before the batch closes and before the first step, so no frame
        // runs with the movement unwired.
        movement->_agent.reset(agent);
        movement->_animator.reset(animator);
        scene.endBatch();
        scene.step(kDt);
    }

    // Steps until `done` or the time runs out; returns the frames stepped.
    int stepUntil(const std::function<bool()>& done, double seconds = 20) {
        // The condition is tested before each step, so one that already holds returns 0. Running
        // out of time ends the loop without a failure, so callers must check the outcome
        // themselves.
        int frames = 0;
        for (; frames < seconds / kDt && !done(); ++frames)
            scene.step(kDt);
        return frames;
    }

    // Declared before the scene, so it is destroyed after it and can still take lines while the
    // scene shuts down.
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Scene scene;
    engine::NavAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    AIMovement* movement = nullptr;
};

TEST_F(AIMovementTest, AtRestOnTheSpotArrivesAtTheEndOfTheSameFrameWithOrWithoutACallback) {
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without a callback");
        // Both passes use the same walker and sink; clearing keeps the expected count at one per
        // pass.
        sink->clear();
        int calls = 0;
        const Vec3 look(1, 0, 0);
        // Stays empty in the second pass. Calling an empty std::function throws, so GoTo has to
        // test it first.
        std::function<void()> callback;
        if (withCallback) callback = [&] { ++calls; };
        movement->GoTo(movement->node().position(), look, callback);
        EXPECT_TRUE(animator->getBool("walk"));
        EXPECT_FALSE(sink->contains(kReached)); // the first check comes after the first wait
        scene.step(kDt);
        EXPECT_EQ(calls, withCallback ? 1 : 0);
        EXPECT_EQ(sink->count(kReached), 1u);
        EXPECT_FALSE(animator->getBool("walk"));
        EXPECT_NEAR(glm::distance(movement->node().forward(), look), 0.0f, 1e-5f);
        // A further second shows that the watch ended with the arrival and does not report again.
        scene.run(1.0, kDt);
        EXPECT_EQ(calls, withCallback ? 1 : 0);
        EXPECT_EQ(sink->count(kReached), 1u);
    }
}

TEST_F(AIMovementTest, ArrivalWaitsForAFullStopInsideTheSquaredRange) {
    int calls = 0;
    // A squared speed can't be negative, so the check for zero below can't pass on a value that
    // was never recorded.
    float speedAtCall = -1;
    bool slidInRange = false;
    movement->GoTo(Vec3(0, 0, 6), Vec3(-1, 0, 0), [&] {
        ++calls;
        speedAtCall = glm::length2(agent->velocity());
    });
    stepUntil([&] {
        const float d2 = glm::length2(agent->destination() - movement->node().position());
        const bool moving = glm::length2(agent->velocity()) != 0.0f;
        // At 0.4 units away the squared distance is 0.16, inside the 0.25 range, but the walk
        // isn't over while the agent still slides.
        if (d2 <= agent->stoppingDistance && moving) {
            slidInRange = true;
            EXPECT_EQ(calls, 0) << "called back while still moving";
        }
        if (calls == 0) {
            EXPECT_TRUE(animator->getBool("walk"));
        }
        return calls > 0;
    });
    // Without such a frame the test would pass without having tried the case it is about.
    ASSERT_TRUE(slidInRange) << "the walk never passed through the range while moving";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(speedAtCall, 0.0f);
    EXPECT_LE(glm::distance(movement->node().position(), Vec3(0, 0, 6)), 0.5f + 1e-4f);
    EXPECT_NEAR(glm::distance(movement->node().forward(), Vec3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_FALSE(animator->getBool("walk"));
}

TEST_F(AIMovementTest, TwoWalksInARowBothReportOnArrivalAtTheSecondPoint) {
    std::vector<std::string> order;
    // Far from both targets, so the distance check fails if the first callback never stores a
    // position.
    Vec3 whereFirstCalled(99);
    movement->GoTo(Vec3(0, 0, 3), Vec3(1, 0, 0), [&] {
        order.push_back("first");
        whereFirstCalled = movement->node().position();
    });
    scene.step(kDt);
    // Redirects the agent while the first walk is still being watched. Both watches remain, and
    // the one arrival at the second point satisfies them both, in the order they were started.
    movement->GoTo(Vec3(6, 0, 0), Vec3(0, 0, -1), [&] { order.push_back("second"); });
    const uint64_t before = scene.frameCount();
    stepUntil([&] { return !order.empty(); });
    scene.step(kDt);
    // Shows that the first callback waited for the new walk and did not fire as soon as the target
    // changed.
    EXPECT_GT(scene.frameCount() - before, 10u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_LE(glm::distance(whereFirstCalled, Vec3(6, 0, 0)), 0.5f + 1e-4f);
    EXPECT_EQ(sink->count(kReached), 2u);
    // Each watcher applies its own facing; the later one is what remains.
    EXPECT_NEAR(glm::distance(movement->node().forward(), Vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(AIMovementTest, WithoutAnAgentNothingStartsAndNothingCallsBack) {
    movement->_agent.reset();
    int calls = 0;
    // The target is where the walker already stands, so a watch started by mistake would have a
    // chance to arrive at once.
    movement->GoTo(Vec3(0, 0, 0), Vec3(1, 0, 0), [&] { ++calls; });
    scene.run(1.0, kDt);
    // Compares the whole log, so an arrival line or a repeated warning would fail as well.
    EXPECT_EQ(sink->lines(), (std::vector<std::string>{"Agent Not Found"}));
    EXPECT_FALSE(animator->getBool("walk"));
    EXPECT_EQ(calls, 0);
}

TEST_F(AIMovementTest, ADestroyedWalkerNeverCallsBack) {
    int calls = 0;
    movement->GoTo(Vec3(0, 0, 4), Vec3(1, 0, 0), [&] { ++calls; });
    scene.step(kDt);
    scene.destroy(movement->object());
    scene.run(5.0, kDt);
    EXPECT_EQ(calls, 0);
    // An arrival is logged even without a callback, so the log is checked as well as the counter.
    EXPECT_FALSE(sink->contains(kReached));
}

} // namespace
