/*
 * Follows customers from the moment a counter spawns them until they leave its line, with a walk
 * speed of 0 in each case so that they stay where they appear. Opening a counter starts a routine
 * that spawns customers and appends them to _queue; the order of that list gives the places, and
 * both ways of serving take its front. The cases that release a customer step the scene first,
 * since the bank needs its balance before a payment.
 */
#include "ShopfloorTestScene.h"

#include "engine/util/Random.h"
#include "game/economy/BoxCrate.h"
#include "game/shopfloor/Job.h"
#include "game/shopfloor/PotentManager.h"

#include <gtest/gtest.h>

#include <map>

using namespace shopfloortest;
using engine::Vec3;

namespace {

struct Arrival {
    double time;
    Vec3 where;
};

// Each customer as its counter's queue grows, with when and where it appeared.
std::map<int, std::vector<Arrival>> watchSpawns(Shop& shop, double seconds) {
    std::map<int, std::vector<Arrival>> seen;
    const double end = shop.scene->time() + seconds;
    while (shop.scene->time() < end) {
        shop.step();
        for (auto* c : shop.counters) {
            auto& list = seen[c->counterid];
            // More than one customer can join in a step, hence the loop; they then share one time.
            // It goes by length, so it holds only while nobody leaves the queue during the watch.
            while (list.size() < c->_queue.size())
                list.push_back({shop.scene->time(), c->_queue[list.size()]->node().position()});
        }
    }
    return seen;
}

TEST(CounterTest, OpenCountersBringCustomersInStaggeredOnePerSecond) {
    Shop shop(ShopOptions{.walkSpeed = 0, .customerCount = 3}); // customers stay where they appear
    shop.addCounter(0, Vec3(0, 0, 10));
    shop.addCounter(2, Vec3(6, 0, 10));
    // The index counts positions in the manager's list, so 1 opens the second counter although its
    // id is 2.
    shop.addManager([](game::CounterManager& m) { m.counterUnlockIndex = 1; });
    shop.manager->Initialize();
    auto seen = watchSpawns(shop, 6);
    // The first spawn comes id seconds after opening and the rest one second apart, so id 2 gives
    // 2, 3, 4. Watching for six seconds would also catch a fourth customer, due at 3 or 5.
    const std::map<int, std::vector<double>> expectedTimes = {{0, {0, 1, 2}}, {2, {2, 3, 4}}};
    for (const auto& [id, times] : expectedTimes) {
        SCOPED_TRACE(id);
        ASSERT_EQ(seen[id].size(), times.size());
        for (size_t i = 0; i < times.size(); ++i) {
            // A spawn is noticed only after the step that made it, so a lag of up to a step and a
            // half is allowed.
            EXPECT_NEAR(seen[id][i].time, times[i], 1.5 * kDt);
            const float f = static_cast<float>(id);
            // The place comes from the id and not from where the counter stands: id 2 gives (2, 0,
            // 37) while that counter is at (6, 0, 10).
            EXPECT_EQ(seen[id][i].where, Vec3(f, 0, f + 35));
        }
    }
    EXPECT_EQ(shop.sink->count("SpawnCustomer"), 6u);
    EXPECT_TRUE(shop.sink->contains("Start Following Counter2"));
}

TEST(CounterTest, TheSpawnRoutineReadsTheCountBeforeEverySpawn) {
    Shop shop(ShopOptions{.walkSpeed = 0, .customerCount = 2, .customersOnSale = 1});
    shop.addCounter(0);
    shop.addManager();
    shop.manager->Initialize();
    shop.run(0.5);
    ASSERT_EQ(shop.counters[0]->_queue.size(), 1u);
    shop.manager->SpawnOneCustomerMore(); // one at once, and the routine now runs up to three
    EXPECT_EQ(shop.counters[0]->_queue.size(), 2u);
    shop.run(4);
    // Three from the routine and one from SpawnOneCustomerMore: the routine counts its own spawns;
    // going by the queue's length it would have stopped at three.
    EXPECT_EQ(shop.counters[0]->_queue.size(), 4u);
}

TEST(CounterTest, APotionIsDrawnForOnlyWhenTheShopHasAShelf) {
    for (const bool withShelf : {false, true}) {
        SCOPED_TRACE(withShelf);
        Shop shop(ShopOptions{.walkSpeed = 0});
        game::Counter& counter = shop.addCounter(0);
        shop.addManager();
        if (withShelf) {
            engine::SceneObject& shelf = shop.scene->createObject("Shelf");
            addCreated<game::PotentManager>(*shop.scene, shelf, [](game::PotentManager&) {});
        }
        // A copy of the scene's generator, which repeats the counter's draws without using them
        // up. It must be taken before the first spawn and drawn from in the same order, name first
        // and potion second.
        engine::Random expected = shop.scene->random();
        int potionCustomers = 0;
        for (int i = 0; i < 30; ++i) {
            counter.SpawnCustomer();
            game::NPCAIClient& c = *counter._queue.back();
            EXPECT_EQ(c.object().name(), "customer" + std::to_string(expected.range(0, 990)));
            // The shelf is tested first so that no number is drawn without one; a draw here that
            // the counter does not make would put the two sequences out of step.
            const bool potion = withShelf && expected.range(0, 999) >= 700;
            EXPECT_EQ(c.willTakePotent, potion);
            potionCustomers += potion ? 1 : 0;
        }
        // Nothing else was drawn in between.
        EXPECT_EQ(shop.scene->random().range(0, 1 << 30), expected.range(0, 1 << 30));
        EXPECT_EQ(shop.sink->count("Take Potent"), static_cast<size_t>(potionCustomers));
        if (withShelf) {
            EXPECT_GT(potionCustomers, 0);
        }
    }
}

TEST(CounterTest, QueuePlacesRunAlongZFromTheStandingPosition) {
    Shop shop(ShopOptions{.walkSpeed = 0});
    game::Counter& counter = shop.addCounter(0, Vec3(5, 0, 10));
    game::Counter& other = shop.addCounter(1, Vec3(9, 0, 10));
    shop.addManager();
    for (int i = 0; i < 3; ++i)
        counter.SpawnCustomer();
    other.SpawnCustomer();
    // Places are 3 units apart, so the third one stands at 10 + 2 * 3 = 16.
    const auto third = counter.getQueueLocation(*counter._queue[2]);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->first, Vec3(5, 0, 16));
    EXPECT_EQ(third->second, 2);
    EXPECT_EQ(counter.getQueueLocation(*counter._queue[0])->first, Vec3(5, 0, 10));
    EXPECT_FALSE(counter.getQueueLocation(*other._queue[0]).has_value());
}

TEST(CounterTest, ACustomerKeepsItsTruePlaceAsTheLineMovesUp) {
    Shop shop(ShopOptions{.walkSpeed = 0});
    game::Counter& counter = shop.addCounter(0, Vec3(5, 0, 10));
    shop.addManager();
    shop.step(); // the bank holds its balance from here on: a released customer pays
    for (int i = 0; i < 5; ++i)
        counter.SpawnCustomer();
    // Keeps the first order in references that notice destruction, so a customer can still be
    // asked about after it has left the queue.
    std::vector<engine::Ref<game::NPCAIClient>> line(counter._queue.begin(), counter._queue.end());
    auto placeOf = [&](size_t who) {
        const auto place = counter.getQueueLocation(*line[who]);
        return place ? place->second : -1;
    };
    for (size_t who = 0; who < line.size(); ++who)
        EXPECT_EQ(placeOf(who), static_cast<int>(who)); // each is found, and remembered, where it stands

    counter.ReleaseClientDirectly(); // the head leaves the line
    // The queue now holds 1, 2, 3, 4, so customer 4 is at place 3 although it was last told 4: a
    // remembered place has to be checked against the queue.
    EXPECT_EQ(placeOf(4), 3);
    EXPECT_EQ(placeOf(1), 0);
    shop.scene->destroy(line[2]->object()); // gone, but its place stays in line until served
    EXPECT_EQ(placeOf(3), 2);
    // These two calls remove customer 1 and then the empty place of 2, leaving 3 and 4.
    counter.ReleaseClientDirectly();
    counter.ReleaseClientDirectly();
    EXPECT_EQ(placeOf(4), 1);
    EXPECT_EQ(placeOf(3), 0);
    ASSERT_TRUE(line[0]);
    EXPECT_EQ(placeOf(0), -1); // out of the line, whatever it was last told
}

TEST(CounterTest, AJobNamesTheCustomerItsItemAndTheCounter) {
    Shop shop(ShopOptions{.epochSeconds = 1709474709, .walkSpeed = 0}); // 3 March 2024, 14:05:09 local
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();
    counter.SpawnCustomer();
    game::NPCAIClient& client = *counter._queue[0];
    engine::SceneObject& item = shop.sword();
    counter.CallClerk(client, item);
    ASSERT_EQ(shop.manager->ClientJobs.size(), 1u);
    const game::Job& job = *shop.manager->ClientJobs[0];
    EXPECT_EQ(job.jobName, "misc-14:03:09"); // hours, month, seconds
    EXPECT_EQ(job.client.get(), &client);
    EXPECT_EQ(job.JobItem.get(), &item);
    EXPECT_EQ(job.counter.get(), &counter);
}

TEST(CounterTest, HandingOverServesTheHeadAndAnEmptyQueueLosesNothingButTheSword) {
    Shop shop(ShopOptions{.walkSpeed = 0});
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();
    shop.step(); // the bank holds its balance from here on

    engine::SceneObject& unclaimed = shop.sword();
    engine::Ref<engine::SceneObject> unclaimedRef(unclaimed);
    // With no one to take it the sword is destroyed within the call, as no step runs before the
    // check.
    ASSERT_NO_THROW(counter.GiveItemToClient(&unclaimed));
    EXPECT_FALSE(unclaimedRef.exists());
    ASSERT_NO_THROW(counter.ReleaseClientDirectly());
    EXPECT_TRUE(counter._queue.empty());

    counter.SpawnCustomer();
    counter.SpawnCustomer();
    counter.SpawnCustomer();
    engine::Ref<game::NPCAIClient> first = counter._queue[0];
    engine::Ref<game::NPCAIClient> second = counter._queue[1];
    engine::SceneObject& sword = shop.sword();
    // Attaches the sword to the head and takes that customer out of the queue;
    // ReleaseClientDirectly below removes the next head without an item.
    counter.GiveItemToClient(&sword);
    EXPECT_EQ(sword.node().parent(), &first->CashPlace->node());
    ASSERT_EQ(counter._queue.size(), 2u);
    EXPECT_EQ(counter._queue[0], second);
    counter.ReleaseClientDirectly();
    ASSERT_EQ(counter._queue.size(), 1u);
    EXPECT_NE(counter._queue[0], second);
}

TEST(CounterTest, OpeningTwiceDoesNothingTheSecondTime) {
    Shop shop(ShopOptions{.walkSpeed = 0});
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();
    counter.ActivateCounter(1, false);
    counter.ActivateCounter(1, false);
    shop.run(3);
    EXPECT_EQ(shop.sink->count("Activate Counter: Counter0"), 1u);
    // A second routine would have added another customer within these three seconds.
    EXPECT_EQ(counter._queue.size(), 1u); // one spawn routine
}

TEST(CounterTest, ACrateOpensTheCounterWhenTapped) {
    Shop shop(ShopOptions{.walkSpeed = 0});
    engine::SceneObject& crate = shop.scene->createTemplate("Crate");
    crate.addComponent<game::BoxCrate>();
    // Has to be set before ActivateCounter is called with true, which puts a box made from this
    // template at the counter.
    shop.game->crate.reset(&crate);
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();

    counter.ActivateCounter(2.5f, true);
    EXPECT_FALSE(counter.inactiveMarker->activeSelf());
    EXPECT_FALSE(counter.activeCounter->object().activeSelf());
    EXPECT_FALSE(counter.isActive);
    EXPECT_TRUE(counter.activeCounter->IsUnlocked); // set up at once, before the tap
    EXPECT_EQ(counter.activeCounter->upgradeReward, 2.5f);

    auto boxes = shop.scene->findAll<game::BoxCrate>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->node().position(), counter.node().position());
    boxes[0]->Open();
    EXPECT_TRUE(counter.isActive);
    EXPECT_TRUE(counter.activeCounter->object().activeSelf());
    EXPECT_TRUE(counter.desk->activeSelf());
    EXPECT_FALSE(shop.sink->contains("Is counter Active:True"));
    // Spawning starts with the tap and id 0 has no delay, so half a second is enough for the first
    // customer.
    shop.run(0.5);
    EXPECT_EQ(counter._queue.size(), 1u);
}

} // namespace
