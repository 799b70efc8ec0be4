// The default shop loads and its service loop runs: with nobody touching anything, the opening crates wait,
// and once a clerk is hired the first customers are served and pay into the balance.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/GameTypes.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/workshop/NPCAIclerk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

namespace {

const std::filesystem::path kShop = std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";

class ShopContent : public ::testing::Test {
protected:
    ShopContent() {
        settings.store = &store;
        settings.log = &log;
        log.attach(lines);
    }
    std::unique_ptr<engine::Scene> load() {
        return engine::ContentLoader(registry).loadSceneFile(kShop, settings);
    }
    engine::ComponentRegistry registry = game::gameRegistry();
    engine::MemoryStore store;
    engine::Log log;
    std::shared_ptr<engine::MemoryLogSink> lines = std::make_shared<engine::MemoryLogSink>();
    engine::SceneSettings settings;
};

TEST_F(ShopContent, OpensOneCounterAndBringsItsCustomer) {
    auto scene = load();
    scene->run(5.0, 1.0f / 60);
    int open = 0;
    for (game::Counter* c : scene->findAll<game::Counter>())
        open += c->isActive ? 1 : 0;
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(lines->contains("SpawnCustomer"));
    ASSERT_TRUE(game::BankManager::instance);
    EXPECT_FLOAT_EQ(game::BankManager::instance->GetCurrentCoins(), 50.0f);
}

TEST_F(ShopContent, AHiredClerkServesTheFirstCustomers) {
    auto scene = load();
    scene->step(1.0f / 60);
    // Hire the first clerk the way the shop's offer does, then open its crate.
    auto* panel = scene->find("HUD/ShopPanel")->getComponent<game::UpdateManager>();
    panel->InstantiateClerk();
    scene->run(1.0, 1.0f / 60);
    for (auto* crate : scene->findAll<game::BoxCrate>())
        crate->onTap();
    scene->run(120.0, 1.0f / 60);
    EXPECT_GE(lines->count("Add Coin"), 2) << "customers served";
    EXPECT_GT(game::BankManager::instance->GetCurrentCoins(), 60.0f);
}

// A click on an offer the balance no longer covers (its button not yet refreshed) must not hire: 160 coins
// buy one more customer, and the clerk offer tapped a frame later leaves everything as it was.
TEST_F(ShopContent, AShortClickOnAnOfferHiresNobody) {
    store.setFloat("cash", 160);
    auto scene = load();
    const float dt = 1.0f / 60;
    scene->step(dt);
    auto click = [&](const char* path) {
        scene->find(path)->getComponentInChildren<engine::Button>()->click();
    };
    click("HUD/ShopButton");
    scene->step(dt);
    const size_t cratesBefore = scene->findAll<game::BoxCrate>().size();

    click("HUD/ShopPanel/Customers1");
    scene->step(dt);
    click("HUD/ShopPanel/Clerk1");
    scene->step(dt);

    EXPECT_FLOAT_EQ(game::BankManager::instance->GetCurrentCoins(), 10.0f);
    EXPECT_TRUE(scene->find("HUD/ShopPanel/Clerk1")->activeSelf()) << "the clerk offer stays on sale";
    EXPECT_FALSE(scene->find("HUD/ShopPanel/Clerk1")->getComponent<game::Slot>()->updated);
    EXPECT_EQ(scene->findAll<game::BoxCrate>().size(), cratesBefore) << "no crate for a hire not paid";
    EXPECT_FALSE(store.hasKey("unlockedClerks"));
    EXPECT_FALSE(store.hasKey("p_id0"));
    EXPECT_EQ(store.getInt("p_id1", 0), 1);
    EXPECT_EQ(store.getInt("CustomerCount", 0), 2) << "the paid offer did bring its customer";

    game::BankManager::instance->currency.AddCoin(40);
    click("HUD/ShopPanel/Clerk1");
    EXPECT_EQ(store.getInt("unlockedClerks", 0), 1) << "once paid, the same click hires";
    EXPECT_EQ(scene->findAll<game::BoxCrate>().size(), cratesBefore + 1);
}

// Forge levels and paid upgrades both move the counter row; whichever came last, a restart shows the
// multiplier the player had.
TEST_F(ShopContent, ARestartKeepsTheMultiplierOfEveryForgeStep) {
    store.setFloat("cash", 5000);
    const float dt = 1.0f / 60;
    auto forge = [](engine::Scene& scene, const char* keyid) {
        for (game::ForgerManager* forger : scene.findAll<game::ForgerManager>())
            if (forger->keyid == keyid) forger->button->click();
    };
    const std::vector<std::function<void(engine::Scene&)>> purchases = {
        [&](engine::Scene& s) { forge(s, "FFO01"); },
        [](engine::Scene&) { game::CounterManager::instance->UpgradeCashCounter(); },
        [&](engine::Scene& s) { forge(s, "FFO02"); },
        [&](engine::Scene& s) { forge(s, "FFO01"); },
    };
    float multiplier = 1.0f;
    for (size_t i = 0; i < purchases.size(); ++i) {
        auto scene = load();
        scene->step(dt);
        EXPECT_FLOAT_EQ(game::CounterManager::instance->getCoinMultiplier(), multiplier)
            << "after a restart following purchase " << i;
        purchases[i](*scene);
        const float raised = game::CounterManager::instance->getCoinMultiplier();
        EXPECT_GT(raised, multiplier) << "purchase " << i;
        multiplier = raised;
    }
    auto scene = load();
    scene->step(dt);
    EXPECT_FLOAT_EQ(game::CounterManager::instance->getCoinMultiplier(), multiplier);
}

// A hired clerk waits at the counter beside its own slider, which drains over the wait and then goes.
TEST_F(ShopContent, AHiredClerkWaitsWithADrainingSlider) {
    auto scene = load();
    const float dt = 1.0f / 60;
    scene->step(dt);
    scene->find("HUD/ShopPanel")->getComponent<game::UpdateManager>()->InstantiateClerk();
    scene->run(1.0, dt);
    for (auto* crate : scene->findAll<game::BoxCrate>())
        crate->onTap();
    scene->run(0.5, dt);
    const auto clerks = scene->findAll<game::NPCAIclerk>();
    ASSERT_EQ(clerks.size(), 1u);
    game::NPCAIclerk& clerk = *clerks[0];
    ASSERT_TRUE(clerk.mySlider && clerk.sliderImg) << "the template gives the clerk its slider";
    EXPECT_EQ(clerk.mySlider->parent(), &clerk.node()) << "its own, not another clerk's";

    std::vector<float> fills;
    for (int frame = 0; frame < 60 * 60 && fills.size() < 40; ++frame) {
        scene->step(dt);
        if (clerk.mySlider->object().activeSelf()) fills.push_back(clerk.sliderImg->fillAmount);
    }
    ASSERT_EQ(fills.size(), 40u) << "shown while the clerk waits at the counter";
    EXPECT_GT(fills.front(), fills.back());
    EXPECT_TRUE(std::is_sorted(fills.rbegin(), fills.rend())) << "it only drains";
}

// The pointer of the first component of a type, wherever the shop keeps it.
std::string componentOf(const nlohmann::json& j, const std::string& type, const std::string& at = "") {
    if (j.is_object() && j.value("type", "") == type) return at;
    if (!j.is_object() && !j.is_array()) return "";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = j.is_array() ? std::to_string(std::distance(j.begin(), it)) : it.key();
        if (auto found = componentOf(*it, type, at + "/" + key); !found.empty()) return found;
    }
    return "";
}

// The shop's numbers are checked by what the game does with them; a bad one names its place.
TEST_F(ShopContent, ANumberTheGameCannotUseIsRefusedAtItsPlace) {
    const struct {
        const char* type;
        const char* field;
        nlohmann::json value;
        const char* message;
    } cases[] = {
        {"Potent", "/price", -1, "price: expected a number of 0 or more, found -1"},
        {"NavAgent", "/speed", 0, "speed: expected a number above 0, found 0"},
        {"NPCAIclerk", "/StartStandTimer", 0, "StartStandTimer: expected a number above 0"},
        {"BankManager", "/currency/initialCoin", -1e308,
         "currency.initialCoin: expected a number of 0 or more"},
        {"CounterManager", "/cashCounterUpgrades/upgradeItems/0/cost", 1e300,
         "upgradeItems[0].cost: expected a number this field can hold"},
    };
    const nlohmann::json shop = engine::ContentLoader::readJsonFile(kShop);
    for (const auto& c : cases) {
        nlohmann::json content = shop;
        const std::string component = componentOf(shop, c.type);
        ASSERT_FALSE(component.empty()) << "the shop has no " << c.type;
        content[nlohmann::json::json_pointer(component + c.field)] = c.value;
        try {
            engine::ContentLoader(registry).loadScene(content, settings);
            ADD_FAILURE() << c.type << c.field << " = " << c.value << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Content that loads but that no run could use is refused at load, naming the JSON place.
TEST_F(ShopContent, ACounterManagerThatCouldNeverWorkIsRefusedAtItsPlace) {
    const nlohmann::json shop = engine::ContentLoader::readJsonFile(kShop);
    std::function<nlohmann::json*(nlohmann::json&)> managerIn =
        [&](nlohmann::json& object) -> nlohmann::json* {
        // Only keys that are there: indexing a missing one would add it.
        if (object.contains("components"))
            for (auto& c : object["components"])
                if (c["type"] == "CounterManager") return &c;
        if (object.contains("children"))
            for (auto& child : object["children"])
                if (auto* found = managerIn(child)) return found;
        return nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* place;
    };
    const std::vector<Case> cases = {
        {"no rows",
         [](nlohmann::json& m) { m["cashCounterUpgrades"]["upgradeItems"] = nlohmann::json::array(); },
         ".cashCounterUpgrades.upgradeItems"},
        {"no customer", [](nlohmann::json& m) { m.erase("Client"); }, ".Client"},
    };
    for (const Case& c : cases) {
        nlohmann::json spoilt = shop;
        nlohmann::json* manager = nullptr;
        for (auto& object : spoilt["objects"])
            if (!manager) manager = managerIn(object);
        ASSERT_TRUE(manager);
        c.spoil(*manager);
        try {
            engine::ContentLoader(registry).loadScene(spoilt, settings);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_TRUE(e.place().starts_with("objects[")) << e.what();
            EXPECT_TRUE(e.place().ends_with(c.place)) << e.what();
        }
    }
    EXPECT_NO_THROW(engine::ContentLoader(registry).loadScene(shop, settings));
}

// A save holds what the game writes. The shop's count starts at one and its four more-customers offers raise
// it by one each, so no counter keeps more than five customers, whatever the save says; a count the game
// could have written is kept, and the save keeps its own value until the game writes one.
TEST_F(ShopContent, ASavedCustomerCountIsHeldToWhatTheOffersCanBring) {
    struct Case {
        int stored;
        size_t perCounter;
    };
    for (const Case c : {Case{std::numeric_limits<int>::max(), 5}, Case{3, 3}, Case{2, 2}}) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("smithyard-customers-" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(file);
        {
            engine::SqliteStore save(file);
            save.setInt("CustomerCount", c.stored);
            for (const char* area :
                 {"Expansion1", "Expansion2", "Expansion3", "Expansion4", "Expansion5", "Expansion6"})
                save.setInt(area, 1); // all six counters open
            save.save();
        }
        {
            engine::SqliteStore save(file);
            settings.store = &save;
            auto scene = load();
            scene->run(20.0, 1.0f / 60); // time for 20 customers a counter; nobody serves them
            const auto counters = scene->findAll<game::Counter>();
            ASSERT_EQ(counters.size(), 6u);
            for (const game::Counter* counter : counters) {
                EXPECT_TRUE(counter->isActive) << counter->counterid;
                EXPECT_EQ(counter->_queue.size(), c.perCounter) << "stored " << c.stored;
            }
            settings.store = &store;
        }
        EXPECT_EQ(engine::SqliteStore(file).getInt("CustomerCount", 0), c.stored);
        std::filesystem::remove(file);
    }
}

} // namespace
