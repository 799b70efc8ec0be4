// The grown shop is wired: every offer in the purchase panel hires what its label says, every area opens
// what it stands for and shows the next one, every forge level is charged, moves the counter row and
// reveals its object, a restart keeps the multiplier, everything stays in the camera's view, a cash taker
// makes its round, and the counter upgrade table outlasts every row the shop can give away.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "game/GameTypes.h"
#include "game/cash/BankClerk.h"
#include "game/cash/MoneyStand.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"
#include "game/frame/GameManager.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "game/workshop/Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

const std::filesystem::path kShop = std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
constexpr float kDt = 1.0f / 60;

class ShopGrowth : public ::testing::Test {
protected:
    ShopGrowth() {
        settings.store = &store;
        settings.log = &log;
        store.setFloat("cash", 1e9f); // enough for everything the shop sells
        scene = engine::ContentLoader(registry).loadSceneFile(kShop, settings);
        scene->step(kDt);
    }
    engine::Text& label(const std::string& path) { return *scene->find(path)->getComponent<engine::Text>(); }
    int counterRow() const { return game::CounterManager::instance->cashCounterUpgrades.UpgradeLevel(); }
    size_t openCounters() const {
        size_t open = 0;
        for (const game::Counter* c : scene->findAll<game::Counter>())
            open += c->isActive ? 1 : 0;
        return open;
    }
    std::vector<game::BoxCrate*> crates() const { return scene->findAll<game::BoxCrate>(); }
    void openEveryCrate() {
        for (game::BoxCrate* crate : crates())
            crate->onTap();
        scene->run(0.5, kDt);
    }
    game::ForgerManager* forge(const std::string& keyid) const {
        for (game::ForgerManager* f : scene->findAll<game::ForgerManager>())
            if (f->keyid == keyid) return f;
        return nullptr;
    }
    void unlockArea(int n) {
        engine::SceneObject* placeholder = nullptr;
        scene->forEach<game::unlockAble>([&](game::unlockAble& a) {
            if (a.object().name() == "Expansion" + std::to_string(n)) placeholder = &a.object();
        });
        ASSERT_TRUE(placeholder) << "expansion " << n << " is on show";
        placeholder->getComponent<game::unlockAble>()->TryUnlock();
        scene->run(0.5, kDt);
    }

    engine::ComponentRegistry registry = game::gameRegistry();
    engine::MemoryStore store;
    engine::Log log;
    engine::SceneSettings settings;
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(ShopGrowth, EveryOfferHiresWhatItsLabelSays) {
    auto& panel = *scene->find("HUD/ShopPanel")->getComponent<game::UpdateManager>();
    const auto& manager = *game::GameManager::instance;
    ASSERT_EQ(panel.items.size(), manager.slots.size());
    ASSERT_GE(panel.items.size(), 13u);
    const std::map<std::string, std::string> keyOf = {
        {"Clerk", "unlockedClerks"}, {"Cash taker", "unlockedCashTaker"}, {"+1 customer", "CustomerCount"}};
    for (size_t i = 0; i < panel.items.size(); ++i) {
        engine::SceneObject& item = *panel.items[i];
        SCOPED_TRACE(item.name());
        game::Slot* slot = item.getComponent<game::Slot>();
        ASSERT_EQ(manager.slots[i].get(), slot) << "the panel and the game manager list the slot alike";
        const std::string what = label(item.path() + "/Label").text;
        ASSERT_TRUE(keyOf.count(what)) << what;
        const std::string key = keyOf.at(what);
        const int before = key == "CustomerCount" ? manager.CustomerCount() : store.getInt(key, 0);
        const size_t cratesBefore = crates().size();
        const float coins = game::BankManager::instance->GetCurrentCoins();

        scene->find("HUD/ShopButton")->getComponent<engine::Button>()->click(); // some offers close the panel
        scene->step(kDt);
        ASSERT_TRUE(slot->btn);
        slot->btn->click();
        scene->step(kDt);

        EXPECT_FLOAT_EQ(game::BankManager::instance->GetCurrentCoins(),
                        coins - static_cast<float>(slot->price));
        EXPECT_EQ(store.getInt("p_id" + std::to_string(i), 0), 1);
        EXPECT_FALSE(item.activeSelf());
        if (key == "CustomerCount") {
            EXPECT_EQ(manager.CustomerCount(), before + 1);
            continue;
        }
        EXPECT_EQ(store.getInt(key, 0), before + 1);
        ASSERT_EQ(crates().size(), cratesBefore + 1) << "the hire comes in a crate";
        const auto* spawns = crates().back()->willSpawn.get();
        EXPECT_EQ(spawns, what == "Clerk" ? manager.Clerk.get() : manager.Helper.get());
    }
}

TEST_F(ShopGrowth, EachAreaOpensWhatItStandsForAndShowsTheNext) {
    const int areas = 7;
    for (int n = 1; n <= areas; ++n) {
        SCOPED_TRACE("expansion " + std::to_string(n));
        const size_t counters = openCounters();
        const int row = counterRow();
        const bool foundryBefore = forge("FFO03") != nullptr;
        unlockArea(n);
        if (HasFatalFailure()) return;
        EXPECT_EQ(store.getInt("Expansion" + std::to_string(n), 0), 1);
        if (n <= 5) {
            EXPECT_EQ(openCounters(), counters + 1) << "a counter area opens the next counter";
        } else if (n == 6) {
            EXPECT_FALSE(foundryBefore);
            EXPECT_TRUE(forge("FFO03")) << "the foundry comes with its own forge";
        } else {
            EXPECT_TRUE(forge("FFO04")) << "the gallery is kept like a forge of its own";
            EXPECT_EQ(counterRow(), row) << "an area itself gives no row";
        }
    }
    EXPECT_EQ(openCounters(), scene->findAll<game::Counter>().size()) << "every counter has its area";
}

TEST_F(ShopGrowth, EveryForgeLevelIsChargedMovesTheRowAndRevealsItsObject) {
    for (int n = 1; n <= 7; ++n)
        unlockArea(n); // the sixth brings the foundry, the seventh the gallery
    openEveryCrate();  // the forges' opening crates
    for (const char* keyid : {"FFO01", "FFO02", "FFO03", "FFO04"}) {
        SCOPED_TRACE(keyid);
        game::ForgerManager* f = forge(keyid);
        ASSERT_TRUE(f);
        ASSERT_GE(f->maxLevel(), 5);
        std::set<int> levelsWithObject;
        for (const auto& entry : f->forgerUnlockAt)
            levelsWithObject.insert(entry.index);
        for (int level = f->GetCurrentLevel(); level < f->maxLevel(); ++level) {
            SCOPED_TRACE("to level " + std::to_string(level + 1));
            const float coins = game::BankManager::instance->GetCurrentCoins();
            const int price = f->GetCurrentPrice();
            const int row = counterRow();
            f->button->click();
            scene->step(kDt);
            EXPECT_EQ(f->GetCurrentLevel(), level + 1);
            EXPECT_FLOAT_EQ(game::BankManager::instance->GetCurrentCoins(),
                            coins - static_cast<float>(price));
            EXPECT_EQ(counterRow(), row + 1);
            EXPECT_EQ(f->lvltext->text, std::to_string(level + 1)) << "the level shows on the station";
            EXPECT_FALSE(f->lvltext->object().path().starts_with("HUD/"));
            EXPECT_TRUE(levelsWithObject.count(level + 1)) << "every level reveals something";
            openEveryCrate();
            for (const auto& entry : f->forgerUnlockAt)
                if (entry.index == level + 1) {
                    EXPECT_TRUE(entry.obj->activeInHierarchy()) << entry.obj->name();
                    break;
                }
        }
        EXPECT_EQ(f->pricetxt->text, "Maxed");
    }
    for (const auto& pos : game::Table::instance->StandingPosition) {
        EXPECT_TRUE(pos.machine && pos.machine->object().activeInHierarchy()) << "work position " << pos.id;
        EXPECT_TRUE(pos.anvil && pos.anvil->object().activeInHierarchy()) << "work position " << pos.id;
    }
}

// Whatever the shop has grown into, a restart gives the counter table no row for free: what an area shows
// again at start brings back the look, not another step.
TEST_F(ShopGrowth, ARestartOfTheGrownShopKeepsTheMultiplierAsItWas) {
    for (int n = 1; n <= 7; ++n)
        unlockArea(n);
    openEveryCrate();
    for (game::ForgerManager* f : scene->findAll<game::ForgerManager>())
        f->button->click();
    game::CounterManager::instance->UpgradeCashCounter();
    scene->run(1.0, kDt);
    const float multiplier = game::CounterManager::instance->getCoinMultiplier();
    for (int restart = 0; restart < 2; ++restart) {
        scene.reset();
        scene = engine::ContentLoader(registry).loadSceneFile(kShop, settings);
        scene->run(1.0, kDt);
        EXPECT_FLOAT_EQ(game::CounterManager::instance->getCoinMultiplier(), multiplier)
            << "restart " << restart;
        EXPECT_EQ(openCounters(), scene->findAll<game::Counter>().size());
    }
}

// The shop grows inside the floor the camera shows whole, so the view never has to move: every area's sign,
// every forge, its marker and what its levels reveal, and every counter with its longest queue and its
// customers' way in lie on the screen above the buttons at the bottom.
TEST_F(ShopGrowth, TheGrownShopStaysInTheView) {
    const engine::Camera& camera = *scene->mainCamera();
    const float buttonsTop = 1740.0f; // the bar of the shop and upgrade buttons
    auto expectInView = [&](engine::Vec3 world, const std::string& what) {
        const engine::Vec3 p = camera.worldToScreen(world);
        EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < camera.screenSize.x && p.y > 0 && p.y < buttonsTop)
            << what << " is at (" << p.x << ", " << p.y << ")";
    };
    for (int n = 1; n <= 7; ++n) {
        scene->forEach<game::unlockAble>(
            [&](game::unlockAble& a) { expectInView(a.node().position(), a.object().name()); });
        unlockArea(n);
    }
    for (game::ForgerManager* f : scene->findAll<game::ForgerManager>()) {
        expectInView(f->node().position(), f->object().name());
        expectInView(f->node().position() + engine::Vec3(3, 0, -4.5f), f->object().name() + "'s marker");
        for (const auto& entry : f->forgerUnlockAt)
            expectInView(entry.obj->node().position(), entry.obj->path());
    }
    const int most = 5; // customers a counter can have: one and the four offers
    for (const game::Counter* c : scene->findAll<game::Counter>()) {
        const std::string name = c->object().name();
        expectInView(c->node().position(), name);
        expectInView(c->standingPos->position() + engine::Vec3(0, 0, c->QueueDistance * (most - 1)),
                     name + "'s last queue place");
        const float id = static_cast<float>(c->counterid);
        expectInView(engine::Vec3(id, 0, id + 35), name + "'s customers' way in");
    }
}

// A hired cash taker makes its round again and again: from the cash desk behind the counters to the money
// stand with the takings in its hands, and back empty-handed. It carries no money, so the balance is the
// customers' alone.
TEST_F(ShopGrowth, ACashTakerCarriesTheTakingsToTheStandAndBack) {
    scene->find("HUD/ShopPanel")->getComponent<game::UpdateManager>()->InstantiateCashTaker();
    scene->run(0.5, kDt);
    openEveryCrate();
    const auto takers = scene->findAll<game::BankClerk>();
    ASSERT_EQ(takers.size(), 1u);
    const engine::SceneObject& taker = takers[0]->object();
    const engine::Vec3 desk = scene->find("Shop/CashSeat")->node().position();
    const engine::Vec3 stand =
        scene->find("Shop/MoneyStand0")->getComponent<game::MoneyStand>()->Position()->position();
    const engine::SceneObject& bill = *scene->find(taker.path() + "/Stack/Bill0");
    const float coins = game::BankManager::instance->GetCurrentCoins();
    auto near = [](engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 0.5f; };
    int atStandWithBills = 0, atDeskEmptyHanded = 0;
    bool wasAtStand = false, wasAtDesk = false;
    for (int frame = 0; frame < 60 * 60; ++frame) { // one minute
        scene->step(kDt);
        const engine::Vec3 at = taker.node().position();
        const bool atStand = near(at, stand), atDesk = near(at, desk);
        if (atStand && !wasAtStand && bill.activeSelf()) ++atStandWithBills;
        if (atDesk && !wasAtDesk && !bill.activeSelf()) ++atDeskEmptyHanded;
        wasAtStand = atStand;
        wasAtDesk = atDesk;
    }
    EXPECT_GE(atStandWithBills, 3) << "rounds that brought the takings to the stand";
    EXPECT_GE(atDeskEmptyHanded, 3) << "rounds that came back to the desk";
    EXPECT_FLOAT_EQ(game::BankManager::instance->GetCurrentCoins(), coins) << "no clerk, no customer served";
}

TEST_F(ShopGrowth, TheCounterTableOutlastsEveryRowGivenAway) {
    const auto& rows = game::CounterManager::instance->cashCounterUpgrades.upgradeItems;
    for (int n = 1; n <= 7; ++n)
        unlockArea(n); // the foundry and the gallery are forges too
    int given = 0;
    scene->forEach<game::ForgerManager>([&](game::ForgerManager& f) { given += f.maxLevel(); });
    // An eight-hour greedy player pays for about 65 rows; what is left must take far longer than that.
    EXPECT_GT(static_cast<int>(rows.size()), 65 + given + 60);
    for (size_t i = 2; i < rows.size(); ++i) {
        EXPECT_GT(rows[i].cost, rows[i - 1].cost) << "row " << i;
        EXPECT_GT(rows[i].value, rows[i - 1].value) << "row " << i;
    }
}

} // namespace
