// The game manager: staff hired in earlier runs come back one every half second, bought slots are marked,
// the upgrade icon follows the affordable unbought slots, and the small services other components ask for.
#include "game/frame/GameManager.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiRect.h"
#include "engine/util/PublisherSdk.h"
#include "game/economy/BankManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using game::BankManager;
using game::GameManager;
using game::Slot;

namespace {

// Runs a small shop scene against an in-memory store and checks what the game manager makes of the
// saved values. Shop builds the scene, the manager and the staff templates; SlotShop adds a bank,
// an icon and priced slots. The store belongs to the test and must outlive the shop, which lets
// one test close a shop and open another on the same data. Saved values are written before the
// frames that restore them, and the timing checks count frames exactly.
constexpr float kDt = 1.0f / 64; // 0.5 s is exactly 32 frames

struct Shop {
    MemoryStore& store;
    std::unique_ptr<Scene> scene;
    GameManager* manager = nullptr;

    // Each offer could hire one clerk or cash taker: a save is held to what they could buy.
    explicit Shop(MemoryStore& s, int offers = 0) : store(s) {
        SceneSettings settings;
        // The store has to be in the settings before the scene is built from them.
        settings.store = &store;
        scene = std::make_unique<Scene>(settings);
        SceneObject& managers = scene->createObject("GameManager");
        manager = &managers.addComponent<GameManager>();
        manager->Clerk.reset(&scene->createTemplate("Staff/Clerk"));
        manager->Helper.reset(&scene->createTemplate("Staff/Helper"));
        for (int i = 0; i < offers; ++i)
            manager->slots.emplace_back(scene->createObject("Offer").addComponent<Slot>());
    }
    // Offers that each bring one more customer, as the purchase panel sells them.
    void offerCustomers(int n) {
        auto& panel = scene->createObject("Panel").addComponent<game::UpdateManager>();
        for (int i = 0; i < n; ++i) {
            Slot& slot = scene->createObject("CustomerOffer").addComponent<Slot>();
            SceneAction more;
            // The action is put together by hand: target, method name, and the bound method looked
            // up from the panel's type information by that same name.
            more.targetComponent.reset(&panel);
            more.method = "AddMoreCustomer";
            more.bound = panel.typeInfo().method(more.method);
            slot.OnComplete.addAction(more);
            manager->slots.emplace_back(&slot);
        }
    }
    std::vector<Vec3> spawned(const std::string& name) const {
        std::vector<Vec3> at;
        // Staff are found by name among the root objects. Templates are skipped, or the pattern
        // for a clerk could be counted as a hired one.
        for (SceneObject* root : scene->roots())
            if (root->name() == name && !root->isTemplate()) at.push_back(root->node().position());
        return at;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->step(kDt);
    }
};

TEST(GameManagerCreation, BecomesTheInstanceAndStartsThePublisherSdkOnce) {
    MemoryStore store;
    Shop shop(store);
    // No frame has run yet, so the manager becomes the instance on creation.
    EXPECT_EQ(GameManager::instance.get(), shop.manager);
    EXPECT_EQ(shop.scene->sdk().initializeCalls(), 1);
    shop.frames(2);
    EXPECT_EQ(shop.scene->sdk().initializeCalls(), 1);
    EXPECT_EQ(shop.manager->UILayer, shop.scene->layerNamed("UI"));
}

TEST(GameManagerRestore, HiredStaffComeBackOneEveryHalfSecondInARow) {
    MemoryStore store;
    store.setInt("unlockedClerks", 3);
    // Three offers, so that the cap on saved staff doesn't cut the three clerks down.
    Shop shop(store, 3);
    shop.frames(1); // first activation
    EXPECT_TRUE(shop.spawned("Clerk").empty());
    // The first clerk appears on the second frame, without waiting half a second.
    shop.frames(1);
    EXPECT_EQ(shop.spawned("Clerk"), std::vector<Vec3>{Vec3(0, 0, 0)});
    // 31 frames are one short of the half second; the single frame after them brings the second
    // clerk.
    shop.frames(31);
    EXPECT_EQ(shop.spawned("Clerk").size(), 1u);
    shop.frames(1);
    EXPECT_EQ(shop.spawned("Clerk"), (std::vector<Vec3>{Vec3(0, 0, 0), Vec3(0.5f, 0, 0)}));
    shop.frames(32);
    EXPECT_EQ(shop.spawned("Clerk"), (std::vector<Vec3>{Vec3(0, 0, 0), Vec3(0.5f, 0, 0), Vec3(1, 0, 0)}));
    // Time for three more clerks at one per 32 frames, so staying at three means the restore has
    // ended.
    shop.frames(100);
    EXPECT_EQ(shop.spawned("Clerk").size(), 3u);
    EXPECT_TRUE(shop.spawned("Helper").empty());
}

TEST(GameManagerRestore, CashTakersStandOnTheirOwnLineAndNoneOrNegativeSpawnsNothing) {
    struct Case {
        int clerks;
        int cashTakers;
        std::vector<Vec3> clerksAt;
        std::vector<Vec3> helpersAt;
    };
    // Both lines advance 0.5 in x per person, clerks at z 0 and cash takers at z -2. The last row
    // asks for far more staff than the two offers allow and gets two of each.
    const std::vector<Case> cases{
        {0, 2, {}, {Vec3(0, 0, -2), Vec3(0.5f, 0, -2)}},
        {1, 1, {Vec3(0, 0, 0)}, {Vec3(0, 0, -2)}},
        {0, 0, {}, {}},
        {-3, -1, {}, {}},
        {999999, 2147483647, {Vec3(0, 0, 0), Vec3(0.5f, 0, 0)}, {Vec3(0, 0, -2), Vec3(0.5f, 0, -2)}},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        // A zero is not written at all, so those cases also cover a save without the key.
        if (c.clerks != 0) store.setInt("unlockedClerks", c.clerks);
        if (c.cashTakers != 0) store.setInt("unlockedCashTaker", c.cashTakers);
        Shop shop(store, 2); // a hand-edited save gets no more staff than two offers hire
        // Clerks come on frames 2, 34, 66 and 98, so a third and a fourth would have had time to
        // show up if the cap failed.
        shop.frames(120);
        EXPECT_EQ(shop.spawned("Clerk"), c.clerksAt) << c.clerks << " clerks";
        EXPECT_EQ(shop.spawned("Helper"), c.helpersAt) << c.cashTakers << " cash takers";
    }
}

struct SlotShop : Shop {
    // These initialisers use the scene, which is ready because the Shop base is constructed before
    // the members of SlotShop.
    SceneObject& icon = scene->createObject("UpdateIcon");
    BankManager& bank = scene->createObject("Bank").addComponent<BankManager>();
    std::vector<Slot*> slots;

    SlotShop(MemoryStore& s, float balance, const std::vector<int>& prices) : Shop(s) {
        bank.currency.initialCoin = balance;
        manager->UpdateIcon.reset(&icon);
        for (int price : prices) {
            Slot& slot = scene->createObject("Slot" + std::to_string(slots.size())).addComponent<Slot>();
            slot.price = price;
            // A value that no list position here matches, so the test can tell that the manager
            // assigned the id.
            slot.id = 99;
            slots.push_back(&slot);
            manager->slots.emplace_back(slot);
        }
    }
};

TEST(GameManagerSlots, GetTheirListPositionAndOnlyAStoredOneMarksThemBought) {
    MemoryStore store;
    // A stored 2, a stored 0 and a missing key all leave the slot unbought; only exactly 1 marks
    // it.
    store.setInt("p_id0", 2);
    store.setInt("p_id1", 1);
    store.setInt("p_id2", 0);
    SlotShop shop(store, 0, {10, 10, 10, 10});
    shop.frames(1);
    std::vector<std::pair<int, bool>> got;
    for (Slot* slot : shop.slots)
        got.emplace_back(slot->id, slot->updated);
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {3, false}}));
}

TEST(GameManagerIcon, ShowsWhileAnUnboughtSlotIsAffordable) {
    MemoryStore store;
    store.setInt("p_id0", 1); // bought, and cheap: never counts
    // With 50 coins the unbought slots at 100 and 200 are out of reach, and the bought one at 10
    // must not show the icon.
    SlotShop shop(store, 50, {10, 100, 200});
    shop.frames(1);
    EXPECT_TRUE(shop.icon.activeSelf()); // untouched until the first check at 1 s
    shop.frames(64);
    EXPECT_FALSE(shop.icon.activeSelf());
    // A second round of checks with nothing changed must give the same answer.
    shop.frames(64);
    EXPECT_FALSE(shop.icon.activeSelf());

    // The balance becomes 100, and a price equal to the balance counts as affordable.
    shop.bank.currency.AddCoin(50); // exactly the price of slot 1
    // Half a second is enough for the next check to see the change.
    shop.frames(32);
    EXPECT_TRUE(shop.icon.activeSelf());

    // Only the slot at 200 is left unbought, above the balance of 100.
    shop.slots[1]->updated = true;
    shop.frames(32);
    EXPECT_FALSE(shop.icon.activeSelf());
}

TEST(GameManagerIcon, AnEmptySlotListHidesItFromTheFirstCheck) {
    MemoryStore store;
    // Plenty of coins but nothing to buy: money alone must not keep the icon up.
    SlotShop shop(store, 1000, {});
    // One frame short of the first check at 1 s; the two frames further down take it past that
    // point.
    shop.frames(63);
    EXPECT_TRUE(shop.icon.activeSelf());
    shop.frames(2);
    EXPECT_FALSE(shop.icon.activeSelf());
}

TEST(GameManagerCanISpawn, EachKindAlternatesTwoYesOneNoOnItsOwn) {
    MemoryStore store;
    Shop shop(store);
    // Raw metal (0) interleaved with broken swords (any other id); each kind keeps its own rhythm.
    const std::vector<std::pair<int, bool>> calls{{0, true}, {1, true},   {0, true}, {7, true}, {0, false},
                                                  {0, true}, {-1, false}, {0, true}, {1, true}, {0, false},
                                                  {1, true}, {1, false},  {0, true}};
    // Taken alone, the calls for 0 give yes, yes, no, yes, yes, no, yes. All other ids share one
    // rhythm: 1, 7 and -1 give yes, yes, no, and three more calls repeat it.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(shop.manager->canISpawn(calls[i].first), calls[i].second) << "call " << i;
}

TEST(GameManagerCustomerCount, ReadsTheStoreEveryTimeAndSurvivesARestartUnflushed) {
    MemoryStore store;
    {
        Shop shop(store);
        // Four offers of one customer each on top of the starting 1 allow 5, the highest count
        // stored below.
        shop.offerCustomers(4);
        EXPECT_EQ(shop.manager->CustomerCount(), 1);
        shop.manager->setCustomerCount(2);
        EXPECT_EQ(shop.manager->CustomerCount(), 2);
        EXPECT_EQ(shop.manager->CustCount, 2);
        store.setInt("CustomerCount", 5); // someone else wrote it: no stale copy
        EXPECT_EQ(shop.manager->CustomerCount(), 5);
        // Puts back the value that the later shop has to find.
        shop.manager->setCustomerCount(2);
    }
    // Nothing was flushed, so the second shop reads what the first one left in the store's memory.
    EXPECT_EQ(store.saveCount(), 0);
    Shop later(store);
    later.offerCustomers(4);
    EXPECT_EQ(later.manager->CustomerCount(), 2);
}

TEST(GameManagerPointer, OnlyElementsOnTheUiLayerCount) {
    struct Case {
        const char* layer;
        Vec2 pointer;
        bool over;
    };
    // The button covers a small area at (100, 100). The second case misses it, and the third hits
    // it but on a layer that doesn't count.
    for (const Case c :
         {Case{"UI", {100, 100}, true}, {"UI", {400, 400}, false}, {"Default", {100, 100}, false}}) {
        MemoryStore store;
        Shop shop(store);
        SceneObject& button = shop.scene->createObject("Button");
        button.setLayer(shop.scene->layerNamed(c.layer));
        UiRect& rect = button.addComponent<UiRect>();
        rect.position = {100, 100};
        rect.size = {50, 50};
        // Moved before the frame, so the frame runs with the pointer already in place.
        shop.scene->input().moveTo(c.pointer);
        shop.frames(1);
        EXPECT_EQ(shop.manager->IsPointerOverUIElement(), c.over) << c.layer << " at " << c.pointer.x;
    }
}

TEST(GameManagerPointer, TheTestWalksEveryHitNotOnlyTheTopmost) {
    MemoryStore store;
    Shop shop(store);
    shop.frames(1);
    SceneObject& onUi = shop.scene->createObject("panel");
    onUi.setLayer(shop.scene->layerNamed("UI"));
    SceneObject& world = shop.scene->createObject("marker");
    // The element on the UI layer comes second, so looking only at the first hit would answer no.
    EXPECT_TRUE(shop.manager->IsPointerOverUIElement({&world, &onUi}));
    EXPECT_FALSE(shop.manager->IsPointerOverUIElement({&world}));
    EXPECT_FALSE(shop.manager->IsPointerOverUIElement({}));
}

TEST(GameManagerInstantiateClerk, SpawnsAtTheTemplatesOwnPlacement) {
    MemoryStore store;
    Shop shop(store);
    // Away from the origin, where the restored row starts, so the two placements can't be
    // confused.
    shop.manager->Clerk->node().setPosition(Vec3(4, 0, 7));
    shop.manager->InstantiateClerk();
    EXPECT_EQ(shop.spawned("Clerk"), std::vector<Vec3>{Vec3(4, 0, 7)});
}

} // namespace
