// The teller line: spots a fixed step apart, the head handed to the counter whenever it is available.
#include "game/cash/CustomerQueue.h"
#include "CashTestScene.h"
#include "game/cash/CounterBehaviour.h"
#include "game/cash/Customer.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace cashtest;
using engine::Vec3;

namespace {

// Lets customers walk into a line behind a head spot at the origin and checks when the counter
// receives the first of them. The fixture leaves the counter uninitialized, which keeps it busy,
// so a line can form until a test calls Initialize or sets IsAvailable. A hand-over then happens
// either inside JoinQueue, if the counter is already free, or on a later scene step, once it comes
// free. No cash taker is ever assigned, so no transaction runs and each test frees the counter
// itself.
class CustomerQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.log().attach(sink);
        engine::SceneObject& desk = scene.createObject("Counter");
        counter = &addCreated<game::CounterBehaviour>(scene, desk, [](game::CounterBehaviour&) {});
        engine::SceneObject& head = scene.createObject("Head");
        head.node().setForward(Vec3(0, 0, 1));
        engine::SceneObject& line = scene.createObject("Line");
        queue = &addCreated<game::CustomerQueue>(scene, line, [&](game::CustomerQueue& q) {
            q.queuePositionOffset = Vec3(0, 0, -1.5f);
            q.queueStartPos.reset(&head.node());
            q.counter.reset(counter);
        });
        scene.step(kDt);
    }

    game::Customer& makeCustomer(const std::string& name, Vec3 where) {
        engine::SceneObject& body = scene.createObject(name);
        game::AIMovement& walker = makeWalker(scene, body, where);
        return addCreated<game::Customer>(scene, body, [&](game::Customer& c) { c.agent.reset(&walker); });
    }

    // Returns the reference that was queued, so that a test can compare it with the counter's
    // seatedCustomer.
    engine::Ref<game::Customer> join(game::Customer& customer) {
        engine::Ref<game::Customer> ref(customer);
        queue->JoinQueue(ref);
        return ref;
    }

    bool standsAt(game::Customer& c, int spot) {
        // The tolerance must exceed the walker's stopping distance of 0.25 and stay below half the
        // 1.5 between spots, so that nobody counts as standing at two spots.
        return glm::distance(c.node().position(), queue->GetQueuePos(spot)) < 0.5f;
    }

    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Scene scene;
    game::CounterBehaviour* counter = nullptr;
    game::CustomerQueue* queue = nullptr;
};

TEST_F(CustomerQueueTest, SpotsStepBackFromTheHeadAndEveryoneFacesAlongIt) {
    EXPECT_EQ(queue->GetQueuePos(0), Vec3(0, 0, 0));
    EXPECT_EQ(queue->GetQueuePos(1), Vec3(0, 0, -1.5f));
    // Spot n lies at the head plus n times the offset: 2 × -1.5 = -3 along z.
    EXPECT_EQ(queue->GetQueuePos(2), Vec3(0, 0, -3));
    game::Customer& a = makeCustomer("A", Vec3(5, 0, -6));
    game::Customer& b = makeCustomer("B", Vec3(-5, 0, -6));
    join(a);
    join(b);
    EXPECT_EQ(queue->queued, 2);
    scene.run(6, kDt);
    EXPECT_TRUE(standsAt(a, 0));
    EXPECT_TRUE(standsAt(b, 1));
    // Both come in at a slant, from x = 5 and x = -5, so facing exactly along z shows that they
    // turned after arriving.
    for (game::Customer* c : {&a, &b})
        EXPECT_NEAR(glm::distance(c->node().forward(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_EQ(sink->count("Queued"), 2u);
}

TEST_F(CustomerQueueTest, TheFirstToJoinAnAvailableCounterIsHandedOverAtOnce) {
    counter->Initialize(0);
    game::Customer& a = makeCustomer("A", Vec3(0, 0, -6));
    const auto ref = join(a);
    // The number logged is the length of the line with the head still in it: 1 here, and 2 when
    // another customer waits behind.
    EXPECT_TRUE(sink->contains("QUEUE TURN1"));
    EXPECT_EQ(counter->seatedCustomer, ref);
    EXPECT_FALSE(counter->IsAvailable);
    // All of this holds before the scene has stepped: the customer leaves the line while still far
    // from the head, and walks to spot 0 afterwards.
    EXPECT_EQ(queue->queued, 0);
    EXPECT_TRUE(queue->HasSpace());
    ASSERT_TRUE(stepUntil(
        scene, [&] { return sink->contains("Queued"); }, 6));
    EXPECT_TRUE(standsAt(a, 0));
}

// A line that formed while its counter was busy moves as soon as the counter comes free, each time.
TEST_F(CustomerQueueTest, ACounterThatComesFreeTakesTheHeadOfTheWaitingLine) {
    game::Customer& a = makeCustomer("A", Vec3(2, 0, -6));
    game::Customer& b = makeCustomer("B", Vec3(-2, 0, -6));
    const auto refA = join(a);
    const auto refB = join(b);
    scene.run(4, kDt);
    EXPECT_TRUE(standsAt(a, 0));
    EXPECT_TRUE(standsAt(b, 1));
    EXPECT_FALSE(counter->seatedCustomer.exists());

    counter->Initialize(0); // the counter comes free with no one joining
    scene.step(kDt);
    EXPECT_TRUE(sink->contains("QUEUE TURN2"));
    EXPECT_EQ(counter->seatedCustomer, refA);
    EXPECT_EQ(queue->queued, 1);
    scene.run(4, kDt);
    EXPECT_TRUE(standsAt(b, 0)); // moved up a spot as the head left
    EXPECT_TRUE(standsAt(a, 0)); // the head was handed over where it stood

    // The flag is set by hand because, without a cash taker, no transaction would end and free the
    // counter.
    counter->IsAvailable = true; // its transaction ended
    scene.step(kDt);
    // The first hand-over logged 2, so this entry can only come from the second one, with B alone
    // in the line.
    EXPECT_TRUE(sink->contains("QUEUE TURN1"));
    EXPECT_EQ(counter->seatedCustomer, refB);
    EXPECT_EQ(queue->queued, 0);
    EXPECT_TRUE(queue->HasSpace());
}

TEST_F(CustomerQueueTest, TheLineCountsThoseStillWalkingAndAdmitsUpToItsSize) {
    queue->queueSize = 2;
    game::Customer& a = makeCustomer("A", Vec3(2, 0, -6));
    join(a);
    // No step has run yet, so both are still at their starting places. One of two leaves room, and
    // the second fills the line.
    EXPECT_TRUE(queue->HasSpace());
    game::Customer& b = makeCustomer("B", Vec3(-2, 0, -6));
    join(b);
    EXPECT_FALSE(queue->HasSpace());
    // Two joined in the same frame while the counter is busy: each has its own spot and entry.
    scene.run(5, kDt);
    EXPECT_EQ(queue->_customers.size(), 2u);
    // Both start equally far from the head, so it is the order of joining that decides who gets
    // spot 0.
    EXPECT_TRUE(standsAt(a, 0));
    EXPECT_TRUE(standsAt(b, 1));
}

} // namespace
