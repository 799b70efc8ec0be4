/*
 * Takes customers through a visit: they walk to their place in the counter's queue, call a clerk
 * once they stand at its head, receive an item or fetch a potion, pay, walk out and are replaced.
 * joinQueue puts a customer into the line by hand, while the full visit lets the counter spawn its
 * own. A walk speed of 0 freezes the visit so that a single check can be looked at; the cases that
 * need movement step the scene until a job appears or the customer is gone.
 */
#include "ShopfloorTestScene.h"

#include "game/shopfloor/Job.h"
#include "game/shopfloor/PotentManager.h"
#include "game/workshop/Anvil.h"

#include <gtest/gtest.h>

using namespace shopfloortest;
using engine::Vec3;

namespace {

// A customer of `counter` standing at `at`, set off as the counter would.
game::NPCAIClient& joinQueue(Shop& shop, game::Counter& counter, Vec3 at, bool potion = false) {
    engine::SceneObject& o = shop.scene->spawn(*shop.customer, at, engine::identityRotation());
    auto* client = o.getComponent<game::NPCAIClient>();
    // The customer joins the queue before it sets off, because its place is looked up there and
    // one outside the line has none. SpawnCustomer is bypassed, so no spawn is logged for it.
    counter._queue.emplace_back(client);
    client->StartFollowing(counter, potion);
    return *client;
}

game::Upgrades multiplierOf(float value) {
    // One row is enough: the table starts on it, so its value is the multiplier from the
    // beginning.
    game::Upgrades table = counterTable(1);
    table.upgradeItems[0].value = value;
    return table;
}

TEST(NPCAIClientTest, ItemsFollowTheAlternationAndNeedAnAnvilToBeBroken) {
    struct Case {
        bool anvil;
        int counterBefore; // both kinds
        bool broken;
    };
    // The first two rows differ only in the anvil, the second and fourth only in the counters: a
    // broken item needs an anvil and counters no higher than 1.
    const Case cases[] = {
        {false, 0, false}, {true, 0, true}, {true, 1, true}, {true, 2, false}, {false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anvil " << c.anvil << ", counter " << c.counterBefore);
        Shop shop(ShopOptions{.floor = false, .walkSpeed = 0});
        game::Counter& counter = shop.addCounter(0);
        shop.addManager();
        if (c.anvil) {
            engine::SceneObject& o = shop.scene->createObject("Anvil");
            addCreated<game::Anvil>(*shop.scene, o, [](game::Anvil&) {});
        }
        shop.step();
        // Gives both kinds the same value, so the case does not depend on which of the two is
        // read.
        shop.game->instantiatedRawitem = shop.game->instantiatedBrokenSword = c.counterBefore;
        game::NPCAIClient& client = joinQueue(shop, counter, Vec3(0, 0, 35));
        shop.step();
        ASSERT_TRUE(client.cashinHand.exists());
        EXPECT_EQ(client.cashinHand->getComponent<game::Item>()->itemprice, c.broken ? 20 : 10);
        EXPECT_EQ(client.cashinHand->node().parent(), &client.CashPlace->node());
        const int after = shop.game->instantiatedRawitem + shop.game->instantiatedBrokenSword;
        // The sum goes from 0 to 1 and from 2 to 3, but with both counters at 2 it falls from 4 to
        // 2 as the alternation starts over.
        EXPECT_EQ(after, c.counterBefore > 1 ? c.counterBefore : 2 * c.counterBefore + 1);
    }
}

TEST(NPCAIClientTest, PotionCustomersAdvanceTheAlternationButCarryNothing) {
    Shop shop(ShopOptions{.floor = false, .walkSpeed = 0});
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();
    engine::SceneObject& shelf = shop.scene->createObject("Shelf");
    addCreated<game::PotentManager>(*shop.scene, shelf, [](game::PotentManager&) {});
    shop.step();
    game::NPCAIClient& client = joinQueue(shop, counter, Vec3(0, 0, 35), true);
    shop.step();
    EXPECT_FALSE(client.cashinHand.exists());
    // The sum has moved from 0 to 1 although no item was made, so a potion customer uses up a
    // turn.
    EXPECT_EQ(shop.game->instantiatedRawitem + shop.game->instantiatedBrokenSword, 1);
}

// Who is re-sent and who calls, by the distance from the queue spot and the place in the queue.
TEST(NPCAIClientTest, OnlyTheHeadNearerThanHalfAUnitCalls) {
    struct Case {
        Vec3 offset;
        int index;
        bool resent;
        bool calls;
    };
    const Case cases[] = {
        {Vec3(0.4f, 0, 0), 0, false, true},
        {Vec3(0.5f, 0, 0), 0, false, false}, // exactly half a unit: neither
        {Vec3(0.6f, 0, 0), 0, true, false},
        {Vec3(0, 0, 0), 1, false, false}, // second in line, on its spot
        {Vec3(2, 0, 0), 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", index " << c.index);
        Shop shop(ShopOptions{.floor = false, .walkSpeed = 0});
        game::Counter& counter = shop.addCounter(0, Vec3(0, 0, 10));
        shop.addManager();
        // Takes the head so that the customer under test is second, with its spot 3 units behind
        // at (0, 0, 13).
        if (c.index == 1) joinQueue(shop, counter, Vec3(0, 0, 10));
        const Vec3 spot = Vec3(0, 0, 10) + Vec3(0, 0, 3.0f * static_cast<float>(c.index));
        game::NPCAIClient& client = joinQueue(shop, counter, spot + c.offset);
        const Vec3 before = client.agent->destination();
        client.checkifStandindingFirst();
        EXPECT_EQ(client.agent->destination() == spot, c.resent);
        // Without a resend the destination must also be what it was, which rules out the customer
        // being sent anywhere else.
        if (!c.resent) {
            EXPECT_EQ(client.agent->destination(), before);
        }
        EXPECT_EQ(shop.manager->ClientJobs.size(), c.calls ? 1u : 0u);
        // The check repeats until the customer has called and then stops, so it does not post a
        // second job for the same visit.
        EXPECT_EQ(client.isInvoking("checkifStandindingFirst"), !c.calls);
    }
}

TEST(NPCAIClientTest, ANewWalkReplacesTheWatchOfThePreviousOne) {
    Shop shop(ShopOptions{.floor = false});
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();
    game::NPCAIClient& client = joinQueue(shop, counter, Vec3(0, 0, 35));
    int first = 0, second = 0;
    client.GoTo(Vec3(0, 0, 30), engine::kBack, [&] { ++first; });
    // Issued before the first walk gets a step, so both watches would be pending if the second did
    // not cancel the first. The way is about 6.4 units, under a second at 10 a second.
    client.GoTo(Vec3(4, 0, 30), engine::kForward, [&] { ++second; });
    shop.run(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(glm::distance(client.node().position(), Vec3(4, 0, 30)), 0, 0.35f);
    EXPECT_NEAR(glm::distance(client.node().forward(), engine::kForward), 0, 1e-4f);
}

TEST(NPCAIClientTest, AStandingCustomerBouncesAndAWalkingOneDoesNot) {
    Shop shop(ShopOptions{.floor = false, .walkSpeed = 0});
    game::Counter& counter = shop.addCounter(0);
    shop.addManager();
    game::NPCAIClient& client = joinQueue(shop, counter, Vec3(0, 0, 35));
    float highest = 0;
    shop.stepUntil(
        [&] {
            highest = std::max(highest, client.node().localScale().y);
            // The condition is never met: it only samples the height at each step, and stepUntil
            // ends at its limit of 1.5 seconds.
            return false;
        },
        1.5);
    EXPECT_TRUE(client.standing);
    EXPECT_NEAR(highest, 1.1f, 0.02f);
    EXPECT_EQ(client.node().localScale().x, 1.0f);
}

// The whole visit: walk in, queue, call, take the sword, pay, walk out, and only then the replacement.
TEST(NPCAIClientTest, AServedCustomerPaysWalksOutAndIsReplacedAfterTheWalk) {
    Shop shop(ShopOptions{.customerCount = 2});
    game::Counter& counter = shop.addCounter(0, Vec3(0, 0, 10));
    shop.addManager([](game::CounterManager& m) { m.cashCounterUpgrades = multiplierOf(2); });
    shop.bank->counterManager.reset(shop.manager);
    ASSERT_TRUE(shop.stepUntil([&] { return !shop.manager->ClientJobs.empty(); }, 10));
    std::shared_ptr<game::Job> job = shop.manager->ClientJobs.front();
    // Emptied by hand in place of a clerk, so that the next job seen in the list is the second
    // customer's call.
    shop.manager->ClientJobs.clear();
    engine::Ref<game::NPCAIClient> first = job->client;
    ASSERT_EQ(counter._queue.front(), first);
    EXPECT_EQ(job->JobItem, first->cashinHand);
    EXPECT_LT(glm::distance(first->node().position(), Vec3(0, 0, 10)), 0.5f);
    EXPECT_LT(glm::distance(first->SpawnPos, Vec3(0, 0, 35)), 0.5f);

    counter.GiveItemToClient(&shop.sword(15));
    const double handedAt = shop.scene->time();
    shop.run(0.25);
    EXPECT_EQ(shop.balance(), 30.0f); // 2 x 15
    EXPECT_TRUE(shop.sink->contains("Add Coin"));
    // Still the two from opening: the payment has come, but the replacement waits for the walk out
    // to end.
    EXPECT_EQ(shop.sink->count("SpawnCustomer"), 2u);

    // The next in line moves up and calls within half a second of reaching the head spot.
    ASSERT_TRUE(shop.stepUntil([&] { return !shop.manager->ClientJobs.empty(); }, 3));
    EXPECT_NE(shop.manager->ClientJobs.front()->client, first);
    EXPECT_LT(shop.scene->time() - handedAt, 1.5); // a check, the 3-unit step up, a check

    ASSERT_TRUE(shop.stepUntil([&] { return shop.sink->count("SpawnCustomer") == 3; }, 10));
    EXPECT_FALSE(first.exists());
    // 25 units take 2.5 seconds; the bound is a little lower because a walk may end slightly short
    // of its target.
    EXPECT_GE(shop.scene->time() - handedAt, 2.4); // 25 units back at 10 a second
    EXPECT_EQ(counter._queue.size(), 2u);
}

TEST(NPCAIClientTest, APotionCustomerFetchesItsPotionThenPaysTheBareMultiplier) {
    Shop shop;
    game::Counter& counter = shop.addCounter(0, Vec3(0, 0, 10));
    shop.addManager([](game::CounterManager& m) { m.cashCounterUpgrades = multiplierOf(3); });
    engine::SceneObject& potion = shop.scene->createTemplate("Potion");
    engine::SceneObject& shelfObject = shop.scene->createObject("Shelf");
    shelfObject.node().setPosition(Vec3(-6, 0, 20));
    engine::SceneObject& place = shop.scene->createObject("Place0", &shelfObject.node());
    engine::SceneObject& front = shop.scene->createObject("Front", &shelfObject.node());
    front.node().setPosition(Vec3(-6, 0, 22));
    auto& shelf = addCreated<game::PotentManager>(*shop.scene, shelfObject, [&](game::PotentManager& s) {
        s.Potent.reset(&potion);
        s.position = {engine::Ref<engine::SceneObject>(place)};
        s.standingPos.reset(&front.node());
    });
    shop.step();
    game::NPCAIClient& client = joinQueue(shop, counter, Vec3(0, 0, 35), true);
    engine::Ref<game::NPCAIClient> ref(client);
    // The name is copied now because the client is destroyed before the last check needs it.
    const std::string noFirstLine = "<color=RED>No First</color> " + client.object().name();
    // Noted before the customer takes it, to show that this very potion and not a new one ends up
    // in its hand.
    engine::Ref<engine::SceneObject> onShelf = shelf.potents.back();

    ASSERT_TRUE(shop.stepUntil([&] { return !shop.manager->ClientJobs.empty(); }, 15));
    EXPECT_TRUE(shop.sink->contains("<color=RED>Standing First</color>" + client.object().name()));
    EXPECT_EQ(client.cashinHand, onShelf);
    EXPECT_EQ(onShelf->node().parent(), &client.CashPlace->node());
    EXPECT_EQ(onShelf->node().localPosition(), Vec3(0));
    // A potion customer calls with no item in the job, so code that handles jobs must allow for an
    // absent JobItem.
    EXPECT_FALSE(shop.manager->ClientJobs.front()->JobItem.exists());
    const size_t noFirst = shop.sink->count(noFirstLine);
    EXPECT_FALSE(client.isInvoking("checkIfStandingFirstInPotent"));

    counter.ReleaseClientDirectly();
    // No sword, so no price: the payment is the multiplier 3 alone, where the visit above paid 2 x
    // 15.
    EXPECT_EQ(shop.balance(), 3.0f);
    ASSERT_TRUE(shop.stepUntil([&] { return !ref.exists(); }, 10));
    EXPECT_EQ(shop.sink->count("SpawnCustomer"), 1u);  // the replacement
    EXPECT_EQ(shop.sink->count(noFirstLine), noFirst); // no shelf check once it had its potion
}

} // namespace
