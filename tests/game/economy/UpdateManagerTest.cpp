// The purchase panel: scale-in, restoring bought slots, the hire totals that carry across runs, the crates
// that hires arrive in, and the icon that lights while a shown offer is affordable.
#include "game/economy/UpdateManager.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/GameTypes.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/Slot.h"
#include "game/frame/GameManager.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using game::BankManager;
using game::BoxCrate;
using game::Slot;
using game::UpdateManager;

namespace {

constexpr float kDt = 0.02f;

// Empty marker components, one on each hire template, so that findAll can tell which kind of hire
// came out of a crate.
class HiredClerk : public Component {
    ENGINE_COMPONENT(HiredClerk)
};
ENGINE_DEFINE_COMPONENT(HiredClerk)

class HiredCashTaker : public Component {
    ENGINE_COMPONENT(HiredCashTaker)
};
ENGINE_DEFINE_COMPONENT(HiredCashTaker)

// One run of the shop on a store that outlives it.
class ShopRun {
public:
    // Builds the templates first, then the manager, bank, panel and slots in one batch, and runs a
    // single step. On return the panel has started, but its scale-in is still under way.
    ShopRun(MemoryStore& store, float coins, std::vector<int> prices) : scene(settingsFor(store)) {
        clerkTemplate = &scene.createTemplate("Clerk");
        clerkTemplate->addComponent<HiredClerk>();
        helperTemplate = &scene.createTemplate("Helper");
        helperTemplate->addComponent<HiredCashTaker>();
        crateTemplate = &scene.createTemplate("Crate");
        crateTemplate->addComponent<BoxCrate>();

        scene.beginBatch();
        auto& gm = scene.createObject("GameManager").addComponent<game::GameManager>();
        gm.Clerk.reset(clerkTemplate);
        gm.Helper.reset(helperTemplate);
        gm.crate.reset(crateTemplate);
        bank = &scene.createObject("Bank").addComponent<BankManager>();
        bank->currency.initialCoin = coins;
        icon = &scene.createObject("Icon");
        SceneObject& panelObject = scene.createObject("Panel");
        // A scale other than 1 shows that the panel grows back to its own size and not to a fixed
        // one.
        panelObject.node().setLocalScale(Vec3(2.0f));
        panel = &panelObject.addComponent<UpdateManager>();
        panel->updateicon.reset(icon);
        for (size_t i = 0; i < prices.size(); ++i) {
            SceneObject& o = scene.createObject("Offer" + std::to_string(i), &panelObject.node());
            SceneObject& b = scene.createObject("Button", &o.node());
            b.addComponent<UiRect>();
            b.addComponent<Image>();
            b.addComponent<Button>();
            Slot& slot = o.addComponent<Slot>();
            slot.price = prices[i];
            slot.id = 99; // the panel numbers its slots itself
            slots.push_back(&slot);
            // The order of items sets the ids: the slot at index i is expected to get id i, and so
            // the saved key "p_id" followed by i.
            panel->items.emplace_back(&o);
        }
        scene.endBatch();
        scene.step(kDt);
    }
    // Static because the constructor needs it before the scene exists, and the content test uses
    // it with no ShopRun at all. The settings only point at the store, so the caller must keep the
    // store alive longer than the scene.
    static SceneSettings settingsFor(MemoryStore& store) {
        SceneSettings s;
        s.store = &store;
        return s;
    }
    std::vector<BoxCrate*> crates() const { return scene.findAll<BoxCrate>(); }

    Scene scene;
    SceneObject* clerkTemplate = nullptr;
    SceneObject* helperTemplate = nullptr;
    SceneObject* crateTemplate = nullptr;
    BankManager* bank = nullptr;
    SceneObject* icon = nullptr;
    UpdateManager* panel = nullptr;
    std::vector<Slot*> slots;
};

TEST(UpdateManagerTest, ScalesInAndHidesOnlyTheSlotsBoughtBefore) {
    MemoryStore store;
    store.setInt("p_id2", 1);
    store.setInt("p_id1", 5); // only 1 means bought
    ShopRun run(store, 0, {100, 100, 100, 100});
    // The full scale is remembered as 2 even though the panel itself is smaller at this moment.
    // After another 0.2 s it is back at exactly 2.
    EXPECT_EQ(run.panel->OgScale, Vec3(2.0f));
    EXPECT_LT(run.panel->node().localScale().x, 2.0f);
    run.scene.run(0.2, kDt);
    EXPECT_EQ(run.panel->node().localScale(), Vec3(2.0f));

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.slots[i]->id, i);
        // Slot 2 alone is hidden. Slot 1 has a saved value of 5 and stays on show.
        EXPECT_EQ(run.slots[i]->object().activeSelf(), i != 2) << i;
    }
}

TEST(UpdateManagerTest, HireTotalsCountOnAcrossRuns) {
    MemoryStore store;
    {
        // The inner block destroys the first run before the second is built, so the total of 3 can
        // reach the second run only through the store.
        ShopRun first(store, 0, {});
        for (int i = 0; i < 3; ++i)
            first.panel->InstantiateClerk();
        EXPECT_EQ(store.getInt("unlockedClerks", 0), 3);
    }
    ShopRun second(store, 0, {});
    EXPECT_EQ(second.panel->totalUnlcokedClerks, 3);
    second.panel->InstantiateClerk();
    second.panel->InstantiateCashTaker();
    // The second run goes from 3 to 4 clerks, and the cash taker is counted under a key of its
    // own, starting from 0.
    EXPECT_EQ(store.getInt("unlockedClerks", 0), 4);
    EXPECT_EQ(store.getInt("unlockedCashTaker", 0), 1);
    EXPECT_EQ(store.saveCount(), 0) << "a hire does not flush on its own";
}

TEST(UpdateManagerTest, AnOfferBoughtDropsACrateThatReleasesTheHireWhereItStands) {
    MemoryStore store;
    // The 300 coins pay for the first offer exactly. The 200 added later do the same for the
    // second.
    ShopRun run(store, 300, {300, 200});
    // The hire is attached to the button itself, beside the slot's own handler, so it would run on
    // an unpaid click as well. Both clicks in this test are affordable.
    run.slots[0]->btn->onClick.addListener([&] { run.panel->InstantiateClerk(); });
    run.slots[1]->btn->onClick.addListener([&] { run.panel->InstantiateCashTaker(); });
    run.slots[0]->btn->click();
    EXPECT_EQ(run.bank->GetCurrentCoins(), 0.0f);
    EXPECT_EQ(store.getInt("p_id0", 0), 1);
    EXPECT_EQ(store.getInt("unlockedClerks", 0), 1) << "counted before the crate is opened";

    run.bank->currency.AddCoin(200);
    run.slots[1]->btn->click();
    const auto crates = run.crates();
    ASSERT_EQ(crates.size(), 2u);
    EXPECT_EQ(crates[0]->node().position(), Vec3(0, 0, 0));
    EXPECT_EQ(crates[0]->willSpawn.get(), run.clerkTemplate);
    // The second crate lands 2 units behind the first along z, which keeps the two apart while
    // neither has been opened.
    EXPECT_EQ(crates[1]->node().position(), Vec3(0, 0, -2));
    EXPECT_EQ(crates[1]->willSpawn.get(), run.helperTemplate);

    run.scene.run(0.5, kDt);
    // The crate is moved away from its drop point before opening, so a hire at (4, 0, 1) proves
    // that the position is read when the crate opens.
    crates[0]->node().setPosition({4, 0, 1});
    crates[0]->Open();
    const auto clerks = run.scene.findAll<HiredClerk>();
    ASSERT_EQ(clerks.size(), 1u);
    EXPECT_EQ(clerks[0]->node().position(), Vec3(4, 0, 1));
    // The second crate is still closed, so the cash taker it holds has not appeared, although the
    // offer is already paid.
    EXPECT_TRUE(run.scene.findAll<HiredCashTaker>().empty());
}

TEST(UpdateManagerTest, IconLightsForAnAffordableShownOfferOnly) {
    MemoryStore store;
    store.setInt("p_id0", 1);
    ShopRun run(store, 500, {500, 600}); // the affordable one is bought already
    // The 500 coins would cover slot 0, but that one is hidden, and slot 1 costs 600, so the icon
    // stays dark. Adding 100 reaches 600 and lights it.
    run.scene.step(kDt);
    EXPECT_FALSE(run.icon->activeSelf());
    run.bank->currency.AddCoin(100);
    run.scene.step(kDt);
    EXPECT_TRUE(run.icon->activeSelf()) << "exactly the price is enough";
    // The purchase leaves no coins and no offer on show, so the next step must turn the icon off
    // again.
    run.slots[1]->btn->click();
    run.scene.step(kDt);
    EXPECT_FALSE(run.icon->activeSelf());
}

TEST(UpdateManagerTest, MoreCustomersComeToEveryOpenCounterAtOnce) {
    MemoryStore store;
    ShopRun run(store, 0, {});
    SceneObject& customerTemplate = run.scene.createTemplate("Customer");
    auto& manager = run.scene.createObject("Counters").addComponent<game::CounterManager>();
    manager.Client.reset(&customerTemplate);
    for (int id = 0; id < 3; ++id) {
        auto& counter = run.scene.createObject("Counter" + std::to_string(id)).addComponent<game::Counter>();
        counter.counterid = id;
        counter.isActive = id != 1; // the middle one is still closed
        manager.counters.emplace_back(&counter);
    }
    run.panel->AddMoreCustomer();
    // Two of the three counters are open, and the saved count matches the two customers that
    // arrive.
    EXPECT_EQ(store.getInt("CustomerCount", 0), 2);
    std::vector<Vec3> arrivals;
    for (SceneObject* root : run.scene.roots())
        if (root->name().rfind("customer", 0) == 0) arrivals.push_back(root->node().position());
    EXPECT_EQ(arrivals, (std::vector<Vec3>{Vec3(0, 0, 35), Vec3(2, 0, 37)}));
}

// The shop as content wires it: the offer's button buys the slot, and the paid purchase runs the hire it
// sells.
TEST(UpdateManagerTest, AnOfferWiredInContentBuysItselfAndHires) {
    // The bank holds exactly the price of 1500. The slot has no id here and gets 0 from its place
    // in the panel's items. Price is again the button's second child, and OnComplete names the
    // hire by target, component and method.
    const auto content = nlohmann::json::parse(R"({
      "templates": {
        "Clerk": {"name": "Clerk"},
        "Crate": {"name": "Crate", "components": [{"type": "BoxCrate"}]}
      },
      "objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "Clerk": "template:Clerk", "crate": "template:Crate"}]},
        {"name": "Bank", "components": [{"type": "BankManager", "currency": {"initialCoin": 1500}}]},
        {"name": "Panel", "components": [{"type": "UpdateManager", "items": ["Panel/Hire"]}], "children": [
          {"name": "Hire", "components": [{"type": "Slot", "price": 1500,
              "OnComplete": [{"target": "Panel", "component": "UpdateManager", "method": "InstantiateClerk"}]}],
           "children": [
            {"name": "Button", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}],
             "children": [{"name": "Icon"}, {"name": "Price", "components": [{"type": "Text"}]}]}
          ]}
        ]}
      ]})");
    MemoryStore store;
    const auto registry = game::gameRegistry();
    auto scene = ContentLoader(registry).loadScene(content, ShopRun::settingsFor(store));
    // One step runs before the checks, since the button must already be enabled for the balance
    // when it is clicked.
    scene->step(kDt);
    Slot& slot = *scene->find("Panel/Hire")->getComponent<Slot>();
    EXPECT_EQ(slot.btnPrice->text, "1k");
    ASSERT_TRUE(slot.btn->interactable);

    // The test adds no listener of its own, so this one click must take the price, mark and hide
    // the slot, and then reach InstantiateClerk through OnComplete.
    slot.btn->click();
    // The bank was made from the content, so it is reached through its static instance.
    EXPECT_EQ(BankManager::instance->GetCurrentCoins(), 0.0f);
    EXPECT_EQ(store.getInt("p_id0", 0), 1);
    EXPECT_FALSE(slot.object().activeSelf());
    EXPECT_EQ(store.getInt("unlockedClerks", 0), 1);
    const auto crates = scene->findAll<BoxCrate>();
    ASSERT_EQ(crates.size(), 1u);
    // The crate refers to the stored template itself, so the addresses match. No clerk is made
    // until the crate is opened.
    EXPECT_EQ(crates[0]->willSpawn.get(), scene->templateAt("Clerk"));
}

} // namespace
