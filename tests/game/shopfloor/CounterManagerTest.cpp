/*
 * Builds small shops by hand and checks how the counter manager opens counters, hands out jobs and
 * sells upgrades. Fields are set in the callback given to addManager; Initialize then runs, called
 * directly or by the bank on its first frame, and opens the counters up to counterUnlockIndex.
 * That index also decides which counters get a cash taker and which receive an upgrade's reward,
 * and buying certain levels raises it. The job cases leave it alone and work on the ClientJobs
 * list and the clerks in the scene.
 */
#include "ShopfloorTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/cash/BankClerk.h"
#include "game/workshop/NPCAIclerk.h"

#include <gtest/gtest.h>

using namespace shopfloortest;
using engine::Vec3;

namespace {

// Filled by position, both in looksOf and in the expected rows, so a new or moved field must
// change in all of them.
struct Looks {
    bool teller, inactive, next, selectable, desk, open;
};

Looks looksOf(const game::Counter& c) {
    return {c.activeCounter->object().activeSelf(),
            c.inactiveMarker->activeSelf(),
            c.nextCounter->activeSelf(),
            c.selectable->activeSelf(),
            c.desk->activeSelf(),
            c.isActive};
}

TEST(CounterManagerTest, UnlockIndexOpensMarksAndHidesTheCounters) {
    Shop shop;
    for (int i = 0; i < 5; ++i)
        shop.addCounter(i, Vec3(4.0f * static_cast<float>(i), 0, 10));
    std::vector<std::string> events;
    for (auto* c : shop.counters) {
        // Copied into each listener by value, because this string ends with the loop pass while
        // the listeners run later, during the step.
        const std::string name = c->object().name();
        c->OnActivate.addListener([&events, name] { events.push_back(name + " open"); });
        c->OnNext.addListener([&events, name] { events.push_back(name + " next"); });
        c->OnInactive.addListener([&events, name] { events.push_back(name + " inactive"); });
    }
    shop.addManager([](game::CounterManager& m) { m.counterUnlockIndex = 1; });
    shop.bank->counterManager.reset(shop.manager); // the bank sets the counters up on its first frame
    shop.step();

    const Looks open{true, false, false, true, true, true};
    const Looks next{false, true, true, true, true, false};
    const Looks inactive{false, true, false, false, false, false};
    // With index 1, positions 0 and 1 are open, 2 is the one to open next and the rest are closed.
    // The next one already shows its desk and its selectable mark, which the closed ones hide.
    const Looks expected[] = {open, open, next, inactive, inactive};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Looks got = looksOf(*shop.counters[static_cast<size_t>(i)]);
        EXPECT_EQ(got.teller, expected[i].teller);
        EXPECT_EQ(got.inactive, expected[i].inactive);
        EXPECT_EQ(got.next, expected[i].next);
        EXPECT_EQ(got.selectable, expected[i].selectable);
        EXPECT_EQ(got.desk, expected[i].desk);
        EXPECT_EQ(got.open, expected[i].open);
        EXPECT_EQ(shop.counters[static_cast<size_t>(i)]->activeCounter->IsUnlocked, i <= 1);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Counter0 open", "Counter1 open", "Counter2 next",
                                                "Counter3 inactive", "Counter4 inactive"}));
    EXPECT_TRUE(shop.sink->contains("Activate Counter: Counter1"));
    EXPECT_EQ(shop.sink->count("Is counter Active:True"), 2u);
    EXPECT_EQ(shop.counters[0]->activeCounter->upgradeReward, 1.0f); // the multiplier of the first row
}

// Three takers, two counters, index 0: the first taker goes to counter 0, counter 1 is locked and
// the third taker has no counter at all, so the pairing by position has to stop before it runs
// past the end.
TEST(CounterManagerTest, CashTakersGoOnlyToUnlockedCountersThatExist) {
    Shop shop;
    shop.addCounter(0);
    shop.addCounter(1);
    std::vector<game::BankClerk*> takers;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& o = shop.scene->createObject("Taker" + std::to_string(i));
        takers.push_back(&addCreated<game::BankClerk>(*shop.scene, o, [](game::BankClerk&) {}));
    }
    shop.addManager([&](game::CounterManager& m) {
        m.counterUnlockIndex = 0;
        for (auto* t : takers)
            m.clerks.emplace_back(t); // one more than there are counters
    });
    ASSERT_NO_THROW(shop.manager->Initialize());
    EXPECT_EQ(shop.counters[0]->activeCounter->assignedClerk.get(), takers[0]);
    EXPECT_FALSE(shop.counters[1]->activeCounter->assignedClerk.exists()); // still locked
}

// Jobs in posting order; the oldest goes only to the nearest idle clerk, the later one on a tie.
class CounterManagerJobs : public ::testing::Test {
protected:
    // The counters stand 20 units apart along x. Initialize is not called: posting and taking jobs
    // needs only the list and the clerks in the scene.
    void SetUp() override {
        near = &shop.addCounter(0, Vec3(0, 0, 10));
        far = &shop.addCounter(1, Vec3(20, 0, 10));
        shop.addManager();
    }

    game::NPCAIclerk& clerkAt(const std::string& name, Vec3 where) {
        engine::SceneObject& o = shop.scene->createObject(name);
        o.node().setPosition(where);
        return addCreated<game::NPCAIclerk>(*shop.scene, o, [](game::NPCAIclerk&) {});
    }

    std::shared_ptr<game::Job> post(game::Counter& at, const std::string& name) {
        auto job = std::make_shared<game::Job>();
        job->jobName = name;
        job->counter.reset(&at);
        shop.manager->AddJob(job);
        return job;
    }

    Shop shop;
    game::Counter* near = nullptr;
    game::Counter* far = nullptr;
};

// GetJob answers for the clerk that asks, and only about the front of the list. Beside is 1 unit
// from A's counter and Across 20, so Across is refused although B's counter is right where it
// stands, and the refusal leaves both jobs listed.
TEST_F(CounterManagerJobs, OnlyTheNearestIdleClerkGetsTheOldestJob) {
    game::NPCAIclerk& beside = clerkAt("Beside", near->node().position() + Vec3(1, 0, 0));
    game::NPCAIclerk& across = clerkAt("Across", far->node().position());
    auto a = post(*near, "A");
    auto b = post(*far, "B");

    EXPECT_EQ(shop.manager->GetJob(across), nullptr); // not nearest to A, and B is not offered instead
    ASSERT_EQ(shop.manager->ClientJobs.size(), 2u);
    EXPECT_EQ(shop.manager->GetJob(beside), a);
    EXPECT_EQ(shop.manager->ClientJobs.front(), b);

    // A busy clerk is not a candidate, however near.
    across.currentJob = std::make_shared<game::Job>();
    beside.currentJob = a;
    auto c = post(*near, "C");
    shop.manager->ClientJobs.erase(shop.manager->ClientJobs.begin()); // B served elsewhere
    // Idle is 50 units from C's counter and Beside only 1, but both earlier clerks hold a job, so
    // Idle is the nearest of those left.
    game::NPCAIclerk& idle = clerkAt("Idle", Vec3(-30, 0, -30));
    EXPECT_EQ(shop.manager->GetJob(idle), c);
}

// Both are 3 units away, so the order of the clerks decides: the comparison has to let an equal
// distance replace the earlier choice.
TEST_F(CounterManagerJobs, EqualDistancesGoToTheLaterClerk) {
    const Vec3 at = near->node().position();
    game::NPCAIclerk& first = clerkAt("First", at + Vec3(3, 0, 0));
    game::NPCAIclerk& second = clerkAt("Second", at - Vec3(3, 0, 0));
    auto a = post(*near, "A");
    EXPECT_EQ(shop.manager->GetJob(first), nullptr);
    EXPECT_EQ(shop.manager->GetJob(second), a);
    EXPECT_TRUE(shop.manager->ClientJobs.empty());
    EXPECT_EQ(shop.manager->GetJob(second), nullptr); // an empty list has nothing for anyone
}

// With one clerk the distance does not matter, and the far counter's job goes first because it was
// posted first. currentJob stays unset between the calls, so the second one still finds an idle
// clerk.
TEST_F(CounterManagerJobs, ASingleClerkGetsEveryJobInPostingOrder) {
    game::NPCAIclerk& lone = clerkAt("Lone", Vec3(100, 0, 100));
    auto a = post(*far, "A");
    auto b = post(*near, "B");
    EXPECT_EQ(shop.manager->GetJob(lone), a);
    EXPECT_EQ(shop.manager->GetJob(lone), b);
}

// The paid counter upgrade, with counters opening further at levels 3 and 5.
class CounterManagerUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            shop.addCounter(i, Vec3(4.0f * static_cast<float>(i), 0, 10));
        engine::SceneObject& panel = shop.scene->createObject("Panel");
        engine::SceneObject& button = shop.scene->createObject("Buy", &panel.node());
        engine::SceneObject& cost = shop.scene->createObject("Cost", &panel.node());
        engine::SceneObject& level = shop.scene->createObject("Level", &panel.node());
        marker = &shop.scene->createObject("UpgradeAvailable");
        buy = &button.addComponent<engine::Button>();
        costText = &cost.addComponent<engine::Text>();
        levelText = &level.addComponent<engine::Text>();
        // The widgets are linked inside the callback because the button is wired and the panel
        // hidden at creation; linked afterwards, a click would reach no listener.
        shop.addManager([&](game::CounterManager& m) {
            m.counterUnlockIndex = 0;
            m.unlockCountersAtLevels = {3, 5};
            m.upgradeUI.reset(&panel.node());
            m.upgradeButton.reset(buy);
            m.upgradeCostTM.reset(costText);
            m.upgradeLevelTM.reset(levelText);
            m.updateavailable.reset(marker);
        });
        shop.manager->Initialize();
        shop.step(); // the bank loads its balance
    }

    Shop shop{ShopOptions{.coins = 2000}};
    engine::Button* buy = nullptr;
    engine::Text* costText = nullptr;
    engine::Text* levelText = nullptr;
    engine::SceneObject* marker = nullptr;
};

TEST_F(CounterManagerUpgrade, LevelsThreeAndFiveRaiseTheUnlockIndexWithoutOpeningACounter) {
    EXPECT_FALSE(shop.manager->upgradeUI->object().activeSelf()); // hidden at creation
    struct Row {
        int level;
        int index;
        bool logsUpgraded;
    };
    // The table starts at level 1 and each click buys one level. The index goes 0, 1, 1, 2: it
    // rises on reaching 3, the entry at position 0, and then on reaching 5, the entry at position
    // 1.
    const Row rows[] = {{2, 0, false}, {3, 1, true}, {4, 1, false}, {5, 2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        shop.sink->clear();
        buy->onClick.invoke(); // the button was wired at creation
        EXPECT_EQ(shop.manager->cashCounterUpgrades.UpgradeLevel(), row.level);
        EXPECT_EQ(shop.manager->counterUnlockIndex, row.index);
        EXPECT_TRUE(shop.sink->contains("HERE lvl: " + std::to_string(row.level)));
        EXPECT_EQ(shop.sink->contains("Upgraded"), row.logsUpgraded);
        EXPECT_EQ(shop.manager->getCoinMultiplier(), static_cast<float>(row.level));
        EXPECT_FALSE(shop.counters[1]->isActive);
        EXPECT_FALSE(shop.counters[2]->isActive);
    }
    EXPECT_EQ(shop.store.getInt("CINDEX", -1), 2);
    // The store keeps the row's position counted from 0, so level 5 is saved as 4.
    EXPECT_EQ(shop.store.getInt("counterUpgrade", -1), 4);
    // The reward reaches the counters up to the index as it stood before the level's raise.
    EXPECT_EQ(shop.counters[0]->activeCounter->upgradeReward, 5.0f);
    // Level 3 is paid out while the index is still 0, and level 4 with it at 1. Level 5 reaches
    // counters 0 and 1, and only then does the index become 2, so counter 2 has had no reward yet.
    EXPECT_EQ(shop.counters[1]->activeCounter->upgradeReward, 5.0f);
    EXPECT_EQ(shop.counters[2]->activeCounter->upgradeReward, 0.0f);
    // Paid 100 + 200 + 300 + 400; the next row costs 500.
    EXPECT_EQ(shop.balance(), 1000.0f);
    EXPECT_EQ(costText->text, "500");
    EXPECT_EQ(levelText->text, "5");
    EXPECT_TRUE(shop.sink->contains("Next Update Cost 500 Level:5"));
    EXPECT_TRUE(buy->interactable);
}

TEST_F(CounterManagerUpgrade, ShortBalanceAndLastRow) {
    shop.bank->currency.SubtractCoin(1950); // 50 left, the next row costs 100
    shop.sink->clear();
    shop.manager->UpgradeCashCounter();
    // The line is logged before the balance decides, so it appears for a purchase that fails too.
    EXPECT_EQ(shop.sink->lines(), std::vector<std::string>{"NOT MAX"});
    EXPECT_EQ(shop.manager->cashCounterUpgrades.UpgradeLevel(), 1);
    EXPECT_EQ(shop.balance(), 50.0f);

    shop.bank->currency.AddCoin(100000);
    // The five purchases cost 100 to 500, 1500 in all, and the fifth is needed: at level 5 there
    // is still a row to buy.
    for (int i = 0; i < 5; ++i)
        shop.manager->UpgradeCashCounter();
    ASSERT_TRUE(shop.manager->cashCounterUpgrades.IsMax());
    EXPECT_EQ(costText->text, "MAX");
    EXPECT_EQ(levelText->text, "MAX");
    EXPECT_FALSE(marker->activeSelf());
    const float balance = shop.balance();
    shop.sink->clear();
    shop.manager->UpgradeCashCounter();
    EXPECT_TRUE(shop.sink->lines().empty()); // not even "NOT MAX"
    EXPECT_EQ(shop.balance(), balance);
}

TEST_F(CounterManagerUpgrade, AnUnlockIndexPastTheLastCounterRewardsOnlyCountersThatExist) {
    // 7 is past the three counters and also past the two entries of unlockCountersAtLevels, so
    // both lookups have to be bounded.
    shop.manager->counterUnlockIndex = 7;
    ASSERT_NO_THROW(shop.manager->UpgradeCashCounter());
    for (auto* c : shop.counters)
        EXPECT_EQ(c->activeCounter->upgradeReward, 2.0f);
    EXPECT_FALSE(shop.sink->contains("HERE lvl: 2")); // past the list of levels
}

TEST_F(CounterManagerUpgrade, TheButtonFollowsTheBalanceAfterAnUpgrade) {
    shop.bank->currency.SubtractCoin(1850); // 150: pays the 100 row, then 50 is short of the 200 row
    shop.manager->UpgradeCashCounter();
    EXPECT_FALSE(buy->interactable);
    // The balance comes in as an argument; the bank itself still holds 50. 200 against a cost of
    // 200 enables the button, so an equal balance is enough.
    shop.manager->UpdateButtonState(200);
    EXPECT_TRUE(buy->interactable);
    EXPECT_EQ(shop.manager->GetNextValue(), 3.0f);
}

TEST(CounterManagerTest, OverrideOpensTheNextCounterUntilTheLast) {
    Shop shop;
    for (int i = 0; i < 3; ++i)
        shop.addCounter(i, Vec3(4.0f * static_cast<float>(i), 0, 10));
    shop.addManager([](game::CounterManager& m) { m.counterUnlockIndex = 1; });
    shop.manager->Initialize();
    // The log shows the number of counters and the index. At 3>1 counter 2 opens and the index
    // becomes 2; at 3>2 the next position would be 3, past the last counter, so the second call
    // does nothing after its log line.
    shop.manager->OverrideCounterUnlock();
    EXPECT_TRUE(shop.sink->contains("Upgrade3>1"));
    EXPECT_TRUE(shop.counters[2]->isActive);
    EXPECT_EQ(shop.manager->counterUnlockIndex, 2);
    // Opening a counter this way leaves the index unsaved, unlike a bought level, which writes
    // CINDEX.
    EXPECT_FALSE(shop.store.hasKey("CINDEX"));
    shop.sink->clear();
    shop.manager->OverrideCounterUnlock();
    EXPECT_EQ(shop.sink->lines(), std::vector<std::string>{"Upgrade3>2"});
    EXPECT_EQ(shop.manager->counterUnlockIndex, 2);
}

TEST(CounterManagerTest, OneMoreCustomerPerOpenCounterIsStoredAndSpawned) {
    Shop shop(ShopOptions{.customerCount = 0}); // nothing spawns by itself
    for (int i = 0; i < 4; ++i)
        shop.addCounter(i, Vec3(4.0f * static_cast<float>(i), 0, 10));
    shop.addManager([](game::CounterManager& m) { m.counterUnlockIndex = 1; });
    shop.manager->Initialize();
    shop.run(0.5);
    ASSERT_TRUE(shop.customers().empty());
    // Raises the stored count and spawns at once, one customer at each open counter. The checks
    // follow without a step, so the spawn routines can add nothing in between.
    shop.manager->SpawnOneCustomerMore();
    EXPECT_EQ(shop.store.getInt("CustomerCount", -1), 1);
    EXPECT_EQ(shop.counters[0]->_queue.size(), 1u);
    EXPECT_EQ(shop.counters[1]->_queue.size(), 1u);
    EXPECT_EQ(shop.counters[2]->_queue.size() + shop.counters[3]->_queue.size(), 0u);
    EXPECT_EQ(shop.sink->count("SpawnCustomer"), 2u);
}

TEST(CounterManagerTest, TapHidesTheHandHintOnlyOnceItsAnimationFinished) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        Shop shop;
        engine::SceneObject& hand = shop.scene->createObject("Hand");
        shop.addManager([&](game::CounterManager& m) {
            m.HandIco.reset(&hand);
            m.isHandiconAnimFinish = finished;
        });
        // The tap sets onclickhere in both passes; only hiding the hand waits for the finished
        // animation.
        shop.manager->onTap();
        EXPECT_TRUE(shop.manager->onclickhere);
        EXPECT_EQ(hand.activeSelf(), !finished);
    }
}

} // namespace
