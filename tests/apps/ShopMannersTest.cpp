// The shop's manners on the shipped shop, headless: the pointing hand walks a new player through Shop,
// the first clerk and its crate, and a notice says what to do when nobody serves; every marker of an
// affordable thing is held on the screen; a greyed button answers a press with what it needs.
#include "apps/smithyard/shop/ShopManners.h"
#include "apps/smithyard/shop/FirstSteps.h"
#include "apps/smithyard/shop/ScreenPlace.h"
#include "apps/smithyard/shop/TapAnswers.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/util/Log.h"
#include "game/GameTypes.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/UpdateManager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace smithyard;

namespace {

// Plays the shipped shop without a window and checks the guidance, markers and tap answers it
// gives. The fixture loads the content into a scene with its own store and log and builds
// ShopManners on that scene. After that play() moves everything on in fixed steps: the scene
// first, then the manners, then the look of the first steps, whose result the tests read from
// guidance. Anything a test wants in the store at load time has to be written before open().
constexpr float kDt = 1.0f / 60;

class ShopMannersOnTheShop : public ::testing::Test {
protected:
    // A negative amount keeps the balance the content gives; zero is a real balance and is written
    // like any other.
    void open(float coins = -1) {
        settings.store = &store;
        settings.log = &log;
        auto content = engine::ContentLoader::readJsonFile(std::filesystem::path(SMITHYARD_SOURCE_DIR) /
                                                           "content" / "shop.json");
        if (coins >= 0)
            for (auto& o : content["objects"]) {
                // The bank is looked for among the direct children of the top-level objects only.
                // If it moved deeper in the content, the amount would no longer reach it and the
                // tests would play with the content's balance.
                if (!o.contains("children")) continue;
                for (auto& child : o["children"])
                    if (child.contains("components"))
                        for (auto& c : child["components"])
                            if (c["type"] == "BankManager") c["currency"]["initialCoin"] = coins;
            }
        scene = engine::ContentLoader(registry).loadScene(content, settings);
        manners = std::make_unique<ShopManners>(*scene);
        play(0.2);
    }
    void play(double seconds) {
        // A step starts while t is below the given time, so play(0.1) makes six steps of 1/60 and
        // play(0.2) twelve.
        for (double t = 0; t < seconds; t += kDt) {
            scene->step(kDt);
            manners->afterStep();
            guidance = steps.look(*scene);
        }
    }
    // The steps after the tap give the scene time to act on it and bring the manners and guidance
    // up to date before the test reads them.
    void tap(engine::Vec2 at) {
        scene->input().tap(at);
        play(0.1);
    }
    static bool within(engine::Vec2 p, const engine::SceneObject& element) {
        // The place of an element is taken as its centre, so half its size reaches each edge. A
        // point exactly on an edge counts as inside.
        const engine::Vec2 c = ScreenPlace::ofElement(element),
                           half = element.getComponent<engine::UiRect>()->size * 0.5f;
        return p.x >= c.x - half.x && p.x <= c.x + half.x && p.y >= c.y - half.y && p.y <= c.y + half.y;
    }

    // Members are destroyed in reverse order: the manners go before the scene they were built on,
    // and the scene before the store and log its settings point to. Keep that order when adding
    // members.
    engine::ComponentRegistry registry = game::gameRegistry();
    engine::MemoryStore store;
    engine::Log log;
    engine::SceneSettings settings;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<ShopManners> manners;
    FirstSteps steps;
    Guidance guidance;
};

TEST_F(ShopMannersOnTheShop, TheHandLeadsThroughShopClerkAndCrateAndANoticeSaysWhatToDo) {
    open();
    const engine::SceneObject& shopButton = *scene->find("HUD/ShopButton");
    ASSERT_TRUE(guidance.hand);
    EXPECT_TRUE(within(*guidance.hand, shopButton)) << "first: the Shop button";
    EXPECT_TRUE(guidance.notice.empty());

    // The notice was empty at the start; it is expected only after the player has let
    // kQuietSeconds go by.
    play(FirstSteps::kQuietSeconds);
    EXPECT_NE(guidance.notice.find("hire a clerk"), std::string::npos) << guidance.notice;

    tap(ScreenPlace::ofElement(shopButton));
    const engine::SceneObject& firstOffer = *scene->find("HUD/ShopPanel/Clerk1");
    ASSERT_TRUE(guidance.hand);
    EXPECT_TRUE(within(*guidance.hand, firstOffer)) << "then: the first clerk's offer";

    tap(ScreenPlace::ofElement(firstOffer));
    EXPECT_FALSE(scene->find("HUD/ShopPanel")->activeSelf()) << "a hire closes the Shop panel";
    // The shop may hold several crates, and the one with willSpawn set is the one the hand should
    // lead to. The pointer stays null when there is none, so it is asserted before use.
    game::BoxCrate* crate = nullptr;
    for (game::BoxCrate* c : scene->findAll<game::BoxCrate>())
        if (c->willSpawn) crate = c;
    ASSERT_TRUE(crate);
    const engine::Vec2 crateOnScreen = ScreenPlace::ofWorld(*scene, crate->node().position());
    ASSERT_TRUE(guidance.hand);
    // The crate stands in the world, so its position is projected to the screen and the hand need
    // only be near it, not inside a rectangle as with the buttons.
    EXPECT_LT(glm::distance(*guidance.hand, crateOnScreen), 120.0f) << "then: the crate";
    play(FirstSteps::kQuietSeconds);
    EXPECT_NE(guidance.notice.find("crate"), std::string::npos) << guidance.notice;

    crate->onTap();
    play(1.0);
    EXPECT_FALSE(guidance.hand) << "done once: the hand waits for the first affordable upgrade";
    EXPECT_TRUE(guidance.notice.empty());
}

TEST_F(ShopMannersOnTheShop, EveryMarkerOfAnAffordableThingIsOnTheScreen) {
    open(3000); // every forge level and the first two expansions are affordable
    play(1.0);
    const auto& shown = manners->markers().shown();
    EXPECT_GE(shown.size(), 4u);
    bool held = false;
    for (const MarkerPlace& m : shown) {
        // Half the size is taken off and added on each axis, so the whole marker has to fit on the
        // 1080 by 1920 screen, not just its centre.
        const engine::Vec2 half = m.marker->getComponent<engine::UiRect>()->size * 0.5f;
        EXPECT_GE(m.at.x - half.x, 0.0f);
        EXPECT_LE(m.at.x + half.x, 1080.0f);
        EXPECT_GE(m.at.y - half.y, 0.0f);
        EXPECT_LE(m.at.y + half.y, 1920.0f);
        // Ties the reported place to the element itself; without this the bounds above would prove
        // something only about the report.
        EXPECT_EQ(m.marker->getComponent<engine::UiRect>()->position, m.at);
        held = held || m.heldInside;
    }
    EXPECT_TRUE(held) << "the second expansion's marker falls off the screen unless held";
}

TEST_F(ShopMannersOnTheShop, AGreyedButtonAnswersAPressWithWhatItNeeds) {
    open();
    tap({540, 1820}); // the Upgrade button: the first upgrade costs 60, the shop has 50
    // Drops the answers to the opening tap, so that the single answer expected below belongs to
    // the press on Buy.
    manners->answers().take();
    const engine::Vec2 buy = ScreenPlace::ofElement(*scene->find("HUD/UpgradePanel/Buy"));
    // Were the button live, the tap would test a purchase instead of a refusal.
    ASSERT_FALSE(scene->find("HUD/UpgradePanel/Buy")->getComponent<engine::Button>()->interactable);
    tap(buy);
    const auto said = manners->answers().take();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Need 10 more");
    EXPECT_EQ(said[0].kind, TapAnswer::Kind::Refused);
    // 2000 - 1234.4 is 765.6, told to the player as 766 whole coins.
    EXPECT_EQ(TapAnswers::needMore(2000, 1234.4), "Need 766 more");
}

TEST_F(ShopMannersOnTheShop, AnOfferBoughtLeavesItsPlaceToTheNextWithoutARefusal) {
    open(200); // the first clerk and one more customer are affordable, the second clerk (300) is not
    tap(ScreenPlace::ofElement(*scene->find("HUD/ShopButton")));
    engine::SceneObject& more = *scene->find("HUD/ShopPanel/Customers1");
    engine::SceneObject& next = *scene->find("HUD/ShopPanel/Clerk2");
    // Copied before the tap, because buying the offer moves the rows.
    const engine::Vec2 place = more.getComponent<engine::UiRect>()->position;
    manners->answers().take();
    tap(ScreenPlace::ofElement(more));
    EXPECT_FALSE(more.activeSelf());
    EXPECT_EQ(next.getComponent<engine::UiRect>()->position, place) << "the rows close up";
    // The second clerk now lies under the tapped point and costs more than the shop has. If the
    // same press were judged again after the rows moved, it would show up here as a refusal.
    for (const TapAnswer& a : manners->answers().take())
        EXPECT_NE(a.kind, TapAnswer::Kind::Refused)
            << a.text << ": the tap bought the offer, it refused nothing";
}

TEST_F(ShopMannersOnTheShop, AForgeAtItsTopLevelAnswersATapWithMax) {
    // Stored before open(), so the level is already there when the scene loads.
    store.setInt("FFO01", 8); // the casting forge's last level
    open();
    engine::SceneObject& forge = *scene->find("Shop/CastingForge");
    manners->answers().take();
    tap(ScreenPlace::ofWorld(*scene, forge.node().position() + engine::Vec3(0.0f, 0.8f, 0.0f)));
    const auto said = manners->answers().take();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Max");
}

} // namespace
