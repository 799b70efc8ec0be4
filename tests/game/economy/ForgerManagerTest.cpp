// Forger stations: levels bought up to the end of the price list, objects revealed by level (directly at
// start, through crates when bought), the income text, and the panel that a tap outside the interface closes.
#include "game/economy/ForgerManager.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/GameTypes.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/frame/GameManager.h"
#include "game/frame/Item.h"
#include "game/shopfloor/CounterManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using game::BankManager;
using game::BoxCrate;
using game::ForgerManager;

namespace {

// Builds one forge station with the shop around it and drives it by clicks, taps and direct calls.
// The level is read from the store at the start and picks the price, the row of the coin
// multiplier and the objects that are shown. Buying a level takes coins, saves the level and
// brings the next object in a crate, which shows it when opened. A missing level in the store and
// a stored 0 both mean level 0 but start differently, so most tests store a level before the scene
// is built.
constexpr float kDt = 0.02f;
// The panel sits here with the buy button in its middle, so a tap on this point presses the
// button.
const Vec2 kPanelAt{800, 300};
const Vec2 kOutside{40, 40}; // sky: no interface, no collider

// Tests override single fields and keep the rest. Four prices allow levels 0 to 3, because a level
// is also the index of its price; the coins are enough for the whole list.
struct StationSetup {
    float coins = 10000;
    std::vector<int> prices{100, 200, 300, 400};
    std::vector<int> unlockLevels{0};
    std::vector<float> multipliers{1};
    int itemprice = 20;
};

// One station with its panel, marker, crate and sword, in a shop with a bank, a game manager and counters.
class StationScene {
public:
    // The settings must exist before the scene, which is built ahead of the constructor's body;
    // that is why settingsFor is static and uses no member.
    StationScene(MemoryStore& store, const StationSetup& setup) : scene(settingsFor(store)) {
        SceneObject& cam = scene.createObject("Camera");
        cam.setTag("MainCamera");
        cam.node().setPosition(Vec3(0, 20, -20));
        cam.node().setForward(Vec3(0, -1, 1));
        camera = &cam.addComponent<Camera>();
        const int ui = scene.layerNamed("UI");

        crateTemplate = &scene.createTemplate("Crate");
        crateTemplate->addComponent<BoxCollider>();
        crateTemplate->addComponent<BoxCrate>();
        markerTemplate = &scene.createTemplate("Marker");
        markerTemplate->setLayer(ui);
        markerTemplate->addComponent<UiRect>();
        markerTemplate->addComponent<Button>();

        // Everything up to endBatch is created and linked as one group, so the station starts with
        // its prices, objects and labels in place.
        scene.beginBatch();
        scene.createObject("GameManager").addComponent<game::GameManager>();
        bank = &scene.createObject("Bank").addComponent<BankManager>();
        bank->currency.initialCoin = setup.coins;
        counters = &scene.createObject("Counters").addComponent<game::CounterManager>();
        // One row for each multiplier, in level order; the station's level chooses the row.
        for (float m : setup.multipliers)
            counters->cashCounterUpgrades.upgradeItems.push_back({0, m});
        sword = &scene.createObject("Sword").addComponent<game::Item>();
        sword->itemprice = setup.itemprice;

        hover = &scene.createObject("Hover");
        // The station finds its interface root by this tag and hangs its marker under it.
        hover->setTag("Hover");
        hover->setLayer(ui);
        hover->addComponent<Canvas>();
        panel = &scene.createObject("Panel", &hover->node());
        panel->setLayer(ui);
        auto& panelRect = panel->addComponent<UiRect>();
        panelRect.position = kPanelAt;
        panelRect.size = {300, 300};
        SceneObject& buy = scene.createObject("Buy", &panel->node());
        buy.setLayer(ui);
        buy.addComponent<UiRect>().size = {80, 40};
        buyButton = &buy.addComponent<Button>();
        auto label = [&](const char* name) {
            return &scene.createObject(name, &panel->node()).addComponent<Text>();
        };

        SceneObject& station = scene.createObject("Forge");
        // Makes the station itself tappable; it stands at the origin, so tests tap it at (0, 0,
        // 0).
        station.addComponent<BoxCollider>();
        forger = &station.addComponent<ForgerManager>();
        for (size_t i = 0; i < setup.unlockLevels.size(); ++i) {
            SceneObject& o = scene.createObject("Part" + std::to_string(i));
            // The parts stand 2 apart, at x = 5, 7, 9, so a crate's position tells which part it
            // belongs to.
            o.node().setPosition({5.0f + 2.0f * static_cast<float>(i), 0, 10});
            o.setActive(false);
            parts.emplace_back(&o);
            forger->forgerUnlockAt.push_back({setup.unlockLevels[i], Ref<SceneObject>(&o)});
        }
        extra = &scene.createObject("Extra");
        extra->setActive(false);
        for (int p : setup.prices)
            forger->Pricing.push_back({"", 0, p});
        forger->pricetxt.reset(label("Price"));
        forger->lvltext.reset(label("Level"));
        forger->IncomeText.reset(label("Income"));
        forger->button.reset(buyButton);
        forger->UpgradeUi.reset(panel);
        forger->UpgradeiconMarker.reset(markerTemplate);
        forger->secondObject.reset(extra);
        forger->BoxCrate.reset(crateTemplate);
        forger->item.reset(sword);
        // Added before the first step so that the objects revealed at the start are counted too.
        forger->OnUpdateEvent.addListener([this] { ++updateEvents; });
        scene.endBatch();
        panel->setActive(false);
        scene.step(kDt);
    }
    // Passes on the store's address, so the store has to outlive the scene; tests declare it
    // first.
    static SceneSettings settingsFor(MemoryStore& store) {
        SceneSettings s;
        s.store = &store;
        return s;
    }
    void tapScreen(Vec2 at) {
        scene.input().tap(at);
        scene.step(kDt);
    }
    void tapWorld(Vec3 at) {
        // The point must be in the camera's view and have a collider, because the tap goes through
        // the screen like a player's.
        const Vec3 s = camera->worldToScreen(at);
        tapScreen({s.x, s.y});
    }
    std::vector<BoxCrate*> crates() const { return scene.findAll<BoxCrate>(); }
    float balance() const { return bank->GetCurrentCoins(); }

    Scene scene;
    Camera* camera = nullptr;
    SceneObject* crateTemplate = nullptr;
    SceneObject* markerTemplate = nullptr;
    BankManager* bank = nullptr;
    game::CounterManager* counters = nullptr;
    game::Item* sword = nullptr;
    SceneObject* hover = nullptr;
    SceneObject* panel = nullptr;
    Button* buyButton = nullptr;
    ForgerManager* forger = nullptr;
    std::vector<Ref<SceneObject>> parts;
    SceneObject* extra = nullptr;
    int updateEvents = 0;
};

TEST(ForgerManagerTest, FourPricesTakeTheStationToLevelThreeAndNoFurther) {
    MemoryStore store;
    // A stored 0 keeps the station from starting with a crate, so this test is about the levels
    // and prices alone.
    store.setInt("FFO01", 0);
    StationScene s(store, {});
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // Taken before the click, so each entry pairs a price with the level it is paid at.
        shown.push_back(s.forger->pricetxt->text + "@" + s.forger->lvltext->text);
        s.buyButton->click();
        s.scene.step(kDt);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100@0", "200@1", "300@2"}));
    EXPECT_EQ(s.forger->GetCurrentLevel(), 3);
    EXPECT_EQ(store.getInt("FFO01", -1), 3);
    // 100 + 200 + 300 is 600. The fourth price of 400 marks the top level and is not paid.
    EXPECT_EQ(s.balance(), 10000.0f - 600.0f);
    EXPECT_EQ(s.forger->pricetxt->text, "Maxed");
    EXPECT_EQ(s.forger->lvltext->text, "3");
    EXPECT_TRUE(s.forger->isMaxed);
    EXPECT_FALSE(s.forger->canTransact());
    EXPECT_FALSE(s.buyButton->interactable);
    EXPECT_FALSE(s.forger->UpgradeAvailbaleMarker->activeSelf());

    // A stale click or a direct call at the top: the last entry is never charged, the level stays.
    s.forger->UnlockForger();
    s.buyButton->click();
    EXPECT_EQ(s.forger->GetCurrentLevel(), 3);
    EXPECT_EQ(store.getInt("FFO01", -1), 3);
    EXPECT_EQ(s.balance(), 9400.0f);
}

TEST(ForgerManagerTest, AStoredLevelOutsideThePriceListIsBroughtBackIntoIt) {
    // With four prices the highest level is 3, so 7 and 4 come back to 3 and -2 becomes 0. Without
    // this the level would point outside the price list.
    const std::vector<std::pair<int, int>> cases{{7, 3}, {4, 3}, {3, 3}, {-2, 0}, {1, 1}};
    for (const auto& [stored, level] : cases) {
        MemoryStore store;
        store.setInt("FFO01", stored);
        StationScene s(store, {});
        EXPECT_EQ(s.forger->GetCurrentLevel(), level) << stored;
        EXPECT_EQ(s.forger->GetCurrentPrice(), StationSetup{}.prices[static_cast<size_t>(level)]) << stored;
    }
}

TEST(ForgerManagerTest, OnlyANeverUpgradedStationWaitsBehindACrate) {
    {
        MemoryStore fresh;
        StationScene s(fresh, {.unlockLevels = {1, 2}});
        const auto crates = s.crates();
        // Nothing is stored, so the station is new and its next object waits in a crate, although
        // no level has been bought.
        ASSERT_EQ(crates.size(), 1u);
        EXPECT_EQ(crates[0]->node().position(), s.parts[0]->node().position());
        EXPECT_EQ(s.forger->GetCurrentLevel(), 0);
        EXPECT_EQ(s.forger->pricetxt->text, "100");
        EXPECT_FALSE(s.parts[0]->activeSelf());
        // Opened directly instead of by a tap, since only the crate's effect on the part matters
        // here.
        crates[0]->Open();
        EXPECT_TRUE(s.parts[0]->activeSelf());
        EXPECT_EQ(s.updateEvents, 0) << "the opening crate only shows the object";
    }
    MemoryStore levelZero;
    // The level is again 0, but now it is stored. The presence of the key decides about the crate,
    // not the number.
    levelZero.setInt("FFO01", 0);
    StationScene s(levelZero, {.unlockLevels = {1, 2}});
    EXPECT_TRUE(s.crates().empty());
    EXPECT_EQ(s.forger->GetCurrentLevel(), 0);
}

TEST(ForgerManagerTest, ReachedObjectsShowAtStartAndTheNextComesInACrate) {
    MemoryStore store;
    store.setInt("FFO01", 2);
    // Stored level 2 covers the objects for 0 and 1, which appear without crates and raise one
    // event each; the one for 3 stays hidden.
    StationScene s(store, {.unlockLevels = {0, 1, 3}});
    EXPECT_TRUE(s.parts[0]->activeSelf());
    EXPECT_TRUE(s.parts[1]->activeSelf());
    EXPECT_FALSE(s.parts[2]->activeSelf());
    EXPECT_EQ(s.updateEvents, 2);
    EXPECT_FALSE(s.extra->activeSelf());

    // Buys level 3 for the price at index 2, which is 300. This level belongs to the last entry,
    // so the extra object comes along with it.
    s.forger->UnlockForger();
    EXPECT_EQ(s.balance(), 10000.0f - 300.0f);
    EXPECT_TRUE(s.extra->activeSelf()) << "the last entry's extra object shows at once";
    const auto crates = s.crates();
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_EQ(crates[0]->node().position(), s.parts[2]->node().position());
    EXPECT_FALSE(s.parts[2]->activeSelf());
    EXPECT_EQ(s.updateEvents, 2);

    // Lets the crate grow before it is tapped.
    s.scene.run(0.3, kDt);
    s.tapWorld(s.parts[2]->node().position());
    EXPECT_TRUE(s.parts[2]->activeSelf());
    // Opening a bought crate raises the event, unlike the crate a new station starts with.
    EXPECT_EQ(s.updateEvents, 3);
}

TEST(ForgerManagerTest, ALevelWhoseObjectIsAlreadyShownBringsNoCrate) {
    MemoryStore store;
    store.setInt("FFO01", 0);
    StationScene s(store, {.unlockLevels = {0, 1, 2}});
    // Shown from outside before the level is bought, as if something else had revealed it. A crate
    // here would promise an object that is already visible.
    s.parts[1]->setActive(true);
    const int eventsAtStart = s.updateEvents;
    s.forger->UnlockForger();
    EXPECT_EQ(s.forger->GetCurrentLevel(), 1);
    EXPECT_TRUE(s.crates().empty());
    EXPECT_EQ(s.updateEvents, eventsAtStart);
    EXPECT_FALSE(s.extra->activeSelf()) << "not the last entry";
}

TEST(ForgerManagerTest, APanelOpenedByATapStaysUntilATapOutsideTheInterface) {
    MemoryStore store;
    store.setInt("FFO01", 0);
    StationScene s(store, {});
    // The tap hits the station, which is not part of the interface, so it would count as a tap
    // outside and close the panel again. onClickedHere holds that off for the opening tap.
    s.tapWorld({0, 0, 0});
    EXPECT_TRUE(s.panel->activeSelf()) << "the opening tap does not close it";
    EXPECT_FALSE(s.forger->onClickedHere) << "cleared on release";

    s.tapScreen(kPanelAt); // the buy button in the middle of the panel
    EXPECT_EQ(s.forger->GetCurrentLevel(), 1);
    EXPECT_TRUE(s.panel->activeSelf());

    s.tapScreen(kOutside);
    EXPECT_FALSE(s.panel->activeSelf());

    s.tapWorld({0, 0, 0});
    ASSERT_TRUE(s.panel->activeSelf());
    // By now the flag has been cleared, so this tap is treated like one anywhere outside the
    // panel.
    s.tapWorld({0, 0, 0});
    EXPECT_FALSE(s.panel->activeSelf()) << "a second tap on the station closes it";
}

TEST(ForgerManagerTest, TheMarkerFollowsTheStationAndOpensThePanel) {
    MemoryStore store;
    store.setInt("FFO01", 0);
    // One coin short of the first price of 100, so the marker exists but is hidden.
    StationScene s(store, {.coins = 99});
    Ref<SceneObject> marker = s.forger->UpgradeAvailbaleMarker;
    ASSERT_TRUE(marker.exists());
    EXPECT_EQ(marker->name(), "Marker: Forge");
    EXPECT_EQ(marker->node().parent(), &s.hover->node());
    EXPECT_FALSE(marker->activeSelf());

    // Brings the balance to exactly 100; an exact amount is enough for the marker.
    s.bank->currency.AddCoin(1);
    s.forger->node().setPosition({1, 0, 2});
    s.scene.step(kDt);
    ASSERT_TRUE(marker->activeSelf()) << "shown once the next level is affordable";
    // The marker is placed at the station plus (3, 0, -4.5): from (1, 0, 2) that gives (4, 0,
    // -2.5), projected to the screen.
    const Vec3 expected = s.camera->worldToScreen(Vec3(4, 0, -2.5f));
    const Vec2 at = marker->getComponent<UiRect>()->screenPosition();
    EXPECT_EQ(at, Vec2(expected.x, expected.y));
    s.tapScreen(at);
    EXPECT_TRUE(s.panel->activeSelf());
}

TEST(ForgerManagerTest, AMaxedStationNoLongerOpensItsPanel) {
    MemoryStore store;
    // Level 3 is the top of four prices, so there is nothing left to buy and the tap is ignored.
    store.setInt("FFO01", 3);
    StationScene s(store, {});
    s.tapWorld({0, 0, 0});
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(ForgerManagerTest, IncomeIsTheSwordPriceTimesTheMultiplierGrouped) {
    struct Case {
        float multiplier;
        int itemprice;
        const char* text;
    };
    // 1.5 x 20 is 30 and 100 x 250 is 25000, shown with a comma. A price of 0 must give "0" and
    // not an empty text.
    for (const Case& c : {Case{1.5f, 20, "30"}, Case{100, 250, "25,000"}, Case{1, 0, "0"}}) {
        MemoryStore store;
        store.setInt("FFO01", 0);
        StationScene s(store, {.multipliers = {c.multiplier}, .itemprice = c.itemprice});
        EXPECT_EQ(s.forger->IncomeText->text, c.text) << c.multiplier << " x " << c.itemprice;
    }
}

TEST(ForgerManagerTest, EachLevelRaisesTheCoinMultiplierByARow) {
    MemoryStore store;
    store.setInt("FFO01", 0);
    // Four rows, one for each level. Two purchases lead from row 0 to row 2, whose multiplier is
    // 3, so the income is 20 x 3 = 60.
    StationScene s(store, {.multipliers = {1, 2, 3, 4}});
    s.forger->UnlockForger();
    s.forger->UnlockForger();
    s.scene.step(kDt);
    EXPECT_EQ(s.counters->getCoinMultiplier(), 3.0f);
    EXPECT_EQ(s.forger->IncomeText->text, "60");
}

TEST(ForgerManagerTest, ReadsItsTablesAndTemplatesFromContent) {
    // This station has no bank, camera, labels or panel, and it has to start without them. Its own
    // keyid keeps its level apart from that of other stations.
    const auto content = nlohmann::json::parse(R"({
      "templates": {"Crate": {"name": "Crate", "components": [{"type": "BoxCrate"}]}},
      "objects": [
        {"name": "Anvil", "active": false}, {"name": "Rack", "active": false, "position": [4, 0, 6]},
        {"name": "Forge", "components": [{"type": "ForgerManager", "keyid": "FORGE2",
            "forgerUnlockAt": [{"index": 0, "obj": "Anvil"}, {"index": 1, "obj": "Rack"}],
            "Pricing": [{"name": "one", "lvl": 1, "value": 50}, {"name": "two", "lvl": 2, "value": 80}],
            "BoxCrate": "template:Crate"}]}
      ]})");
    MemoryStore store;
    SceneSettings settings;
    settings.store = &store;
    const auto registry = game::gameRegistry();
    auto scene = ContentLoader(registry).loadScene(content, settings);
    scene->step(kDt);
    auto& forger = *scene->find("Forge")->getComponent<ForgerManager>();
    ASSERT_EQ(forger.Pricing.size(), 2u);
    EXPECT_EQ(forger.GetCurrentPrice(), 50);
    // Two prices give levels 0 and 1; the second price marks the top.
    EXPECT_EQ(forger.maxLevel(), 1);
    EXPECT_TRUE(scene->find("Anvil")->activeSelf()) << "level 0 is reached from the start";
    EXPECT_FALSE(scene->find("Rack")->activeSelf());
    const auto crates = scene->findAll<BoxCrate>();
    ASSERT_EQ(crates.size(), 1u) << "a fresh station under its own key";
    EXPECT_FALSE(store.hasKey("FFO01"));
}

} // namespace
