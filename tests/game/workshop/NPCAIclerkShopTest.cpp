// The whole road of the customers in a small shop: one counter, one clerk, one casting machine, one anvil
// and the potion shelf. Two minutes of play must serve customers in the order they lined up, credit each
// payment at its right amount into the stored balance, and keep the counter's share of customers steady.
#include "engine/store/MemoryStore.h"
#include "game/economy/BankManager.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/Job.h"
#include "game/shopfloor/NPCAIClient.h"
#include "game/workshop/NPCAIclerk.h"
#include "game/workshop/SwordFlash.h"
#include "tests/game/workshop/WorkshopTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

using namespace workshoptest;
using engine::Vec3;
using game::NPCAIClient;

namespace {

constexpr int kCustomers = 2;
constexpr float kMultiplier = 3;
constexpr float kCastPrice = 10;     // the new sword's price
constexpr float kRepairedPrice = 20; // the broken sword's price

// Customers by their life token: a new customer may reuse the memory of one that has left.
uint64_t keyOf(const NPCAIClient& c) {
    const engine::LifeId id = c.lifeId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

struct Tally {
    int cast = 0, repaired = 0, potion = 0;
    int total() const { return cast + repaired + potion; }
};

TEST(NPCAIclerkShopTest, TwoMinutesOfTheRoadServeInOrderPayRightAndKeepTheCounterFull) {
    engine::MemoryStore store;
    store.setInt("CustomerCount", kCustomers);
    engine::SceneSettings settings;
    settings.seed = 11;
    settings.store = &store;
    ShopPlan plan;
    plan.gameAndBank = true;
    plan.customersBought = kCustomers - 1;
    plan.potionShelf = true;
    plan.multiplier = kMultiplier;
    World world(shopContent({{}}, plan, json::array({clerkObject("Clerk", Vec3(0, 0, 0))})), settings);
    auto& counter = world.get<game::Counter>("Counter0");
    auto& clerk = world.get<game::NPCAIclerk>("Clerk");
    auto& bank = world.get<game::BankManager>("Managers");

    std::vector<uint64_t> joined; // in the order they entered the queue
    std::vector<uint64_t> served;
    std::map<uint64_t, float> due; // what each customer owes for what it came with
    std::deque<float> owed;        // payments due, in the order the customers were served
    std::vector<std::pair<uint64_t, engine::Ref<NPCAIClient>>> lastQueue;
    Tally tally;
    float balance = bank.currency.currentCoin;
    int saves = store.saveCount();
    bool wrongCustomer = false, unsteady = false, wrongPayment = false, unstored = false;

    while (world.scene->time() < 120) {
        world.step();
        std::vector<std::pair<uint64_t, engine::Ref<NPCAIClient>>> queue;
        for (const auto& c : counter._queue)
            if (c) queue.emplace_back(keyOf(*c), c);
        for (const auto& [key, c] : queue) {
            if (std::find(joined.begin(), joined.end(), key) == joined.end()) joined.push_back(key);
            if (due.contains(key)) continue;
            if (c->willTakePotent)
                due[key] = kMultiplier;
            else if (c->cashinHand)
                due[key] = kMultiplier *
                           (c->cashinHand->getComponent<game::SwordFlash>() ? kRepairedPrice : kCastPrice);
        }
        // Whoever left the queue since the last frame has been served.
        for (const auto& [key, before] : lastQueue) {
            if (std::any_of(queue.begin(), queue.end(), [&](const auto& q) { return q.first == key; }))
                continue;
            served.push_back(key);
            if (!before) {
                wrongPayment = true; // gone before it could be paid for
                continue;
            }
            if (!due.contains(key)) {
                wrongPayment = true; // served before it had shown what it came for
                continue;
            }
            owed.push_back(due[key]);
            ++(due[key] == kMultiplier                ? tally.potion
               : due[key] == kMultiplier * kCastPrice ? tally.cast
                                                      : tally.repaired);
        }
        lastQueue = queue;
        // The clerk only ever serves the head of the queue.
        if (clerk.currentJob && !counter._queue.empty() &&
            clerk.currentJob->client.get() != counter._queue.front().get())
            wrongCustomer = true;
        if (world.scene->time() > 2 && world.scene->findAll<NPCAIClient>().size() != kCustomers)
            unsteady = true;
        const float now = bank.currency.currentCoin;
        if (now != balance) {
            if (owed.empty() || now - balance != owed.front()) wrongPayment = true;
            if (!owed.empty()) owed.pop_front();
            if (store.getFloat("cash", -1) != now || store.saveCount() <= saves) unstored = true;
            balance = now;
            saves = store.saveCount();
        }
    }

    EXPECT_FALSE(wrongCustomer);
    EXPECT_FALSE(unsteady);
    EXPECT_FALSE(wrongPayment);
    EXPECT_FALSE(unstored);
    ASSERT_LE(served.size(), joined.size());
    EXPECT_TRUE(std::equal(served.begin(), served.end(), joined.begin()))
        << "served out of the order of the queue";
    // Every kind of customer came through, and the road kept moving all along.
    EXPECT_GE(tally.cast, 1);
    EXPECT_GE(tally.repaired, 1);
    EXPECT_GE(tally.potion, 1);
    EXPECT_GE(tally.total(), 10);
    EXPECT_LE(owed.size(), 1u); // at most the last one still taking its sword
    EXPECT_EQ(balance, kMultiplier * (kCastPrice * static_cast<float>(tally.cast) +
                                      kRepairedPrice * static_cast<float>(tally.repaired) +
                                      static_cast<float>(tally.potion)) -
                           (owed.empty() ? 0.0f : owed.front()));
    EXPECT_EQ(world.sink->count("DROP TO CUSTOMER"), static_cast<size_t>(tally.cast + tally.repaired));
}

} // namespace
