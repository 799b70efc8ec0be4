// A purchase slot: its price label, the half-second affordability refresh and the one-click purchase.
#include "game/economy/Slot.h"

#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/economy/BankManager.h"
#include "game/economy/UpdateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using game::BankManager;
using game::Slot;

namespace {

// Builds purchase offers under a panel, with a bank beside them, and checks how price and balance
// decide the label, the button's look and the outcome of a click. A test makes its offers first,
// then startWith sets the opening balance and takes the first scene step, and only then are
// buttons clicked or time run on. Purchases are judged by the balance, the slot's own state and
// the ordered list of writes kept by the recording store.
constexpr float kDt = 0.02f;
const Color kUnlocked{0, 1, 0, 1};
const Color kLocked{1, 0, 0, 1};

// Remembers the order of writes, so the purchase's "slot first, then the price" shows.
class RecordingStore : public MemoryStore {
public:
    std::vector<std::string> writes;
    void setInt(const std::string& key, int32_t value) override {
        writes.push_back(key + "=" + std::to_string(value));
        MemoryStore::setInt(key, value);
    }
    void setFloat(const std::string& key, float value) override {
        // Logged as a whole number with the fraction cut off; the store itself gets the exact
        // value.
        writes.push_back(key + "=" + std::to_string(static_cast<int>(value)));
        MemoryStore::setFloat(key, value);
    }
    void setDouble(const std::string& key, double value) override {
        writes.push_back(key + "=" + std::to_string(static_cast<int64_t>(value)));
        MemoryStore::setDouble(key, value);
    }
    void save() override {
        writes.push_back("save");
        MemoryStore::save();
    }
};

SceneSettings withStore(KeyValueStore& store) {
    SceneSettings s;
    // The settings keep only the address, so the store has to outlive the scene built from them.
    s.store = &store;
    return s;
}

class SlotTest : public ::testing::Test {
protected:
    SlotTest() : scene(withStore(store)) {
        bank = &scene.createObject("Bank").addComponent<BankManager>();
        panel = &scene.createObject("Panel");
        panel->addComponent<game::UpdateManager>();
    }
    // The offer as the panel template builds it: the slot, its button, and the label on the button's second
    // child.
    Slot& offer(int price, int id = 0) {
        // The label can be read as soon as offer returns, with no scene step between, so the slot
        // is set up by the end of the batch. Its children, price, id and colours therefore have to
        // be in place before endBatch.
        scene.beginBatch();
        SceneObject& o = scene.createObject("Offer" + std::to_string(id), &panel->node());
        SceneObject& b = scene.createObject("Button", &o.node());
        b.addComponent<UiRect>();
        b.addComponent<Image>();
        b.addComponent<Button>();
        // Created ahead of the label so that the label becomes the second child, where the slot
        // looks for it.
        scene.createObject("Icon", &b.node());
        scene.createObject("Price", &b.node()).addComponent<Text>();
        Slot& slot = o.addComponent<Slot>();
        slot.price = price;
        slot.id = id;
        slot.unlockedColor = kUnlocked;
        slot.lockedColor = kLocked;
        scene.endBatch();
        return slot;
    }
    void startWith(float coins) {
        // The store holds no balance yet, so the bank opens with this amount; it has to be set
        // before the step.
        bank->currency.initialCoin = coins;
        scene.step(kDt);
    }
    float balance() const { return bank->GetCurrentCoins(); }

    // Declared before the scene, which is built with its address and is destroyed first.
    RecordingStore store;
    Scene scene;
    BankManager* bank = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(SlotTest, PriceLabelShowsWholeThousandsAsK) {
    // Whole-number division by 1000 drops the rest, so 1999 reads 1k just as 1000 does; a price
    // below 1000 is shown as it is.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "0"}, {999, "999"}, {1000, "1k"}, {1500, "1k"}, {1999, "1k"}, {25000, "25k"}, {120000, "120k"}};
    for (const auto& [price, label] : cases) {
        Slot& slot = offer(price);
        ASSERT_TRUE(slot.btnPrice.exists()) << price;
        EXPECT_EQ(slot.btnPrice->text, label) << price;
        EXPECT_EQ(slot.btnPrice->object().name(), "Price") << "the label sits on the button's second child";
    }
}

TEST_F(SlotTest, ExactBalanceIsAffordableAndOneShortIsNot) {
    Slot& exact = offer(500, 0);
    Slot& dear = offer(501, 1);
    startWith(500);
    EXPECT_TRUE(exact.checkUpdate());
    EXPECT_EQ(exact.btn->image()->color, kUnlocked);
    EXPECT_TRUE(exact.btn->interactable);
    EXPECT_FALSE(dear.checkUpdate());
    EXPECT_EQ(dear.btn->image()->color, kLocked);
    EXPECT_FALSE(dear.btn->interactable);
}

TEST_F(SlotTest, LooksAreRefreshedEveryHalfSecond) {
    Slot& slot = offer(500);
    startWith(400);
    ASSERT_FALSE(slot.btn->interactable);
    bank->currency.AddCoin(100);
    // startWith has used 0.02 s, so this brings the clock to 0.46 s and the next run to 0.52 s, on
    // either side of the half-second refresh.
    scene.run(0.44, kDt);
    EXPECT_FALSE(slot.btn->interactable) << "not before the next refresh";
    scene.run(0.06, kDt);
    EXPECT_TRUE(slot.btn->interactable);
    EXPECT_EQ(slot.btn->image()->color, kUnlocked);
}

TEST_F(SlotTest, BuyingWithTheExactBalanceMarksTheSlotBeforeTakingThePrice) {
    Slot& slot = offer(500, 2);
    startWith(500);
    // Drops what start-up wrote, so the list holds the purchase alone.
    store.writes.clear();
    slot.btn->click();
    EXPECT_EQ(balance(), 0.0f);
    EXPECT_TRUE(slot.updated);
    EXPECT_FALSE(slot.object().activeSelf());
    // A single save follows both writes, so the bought mark and the new balance are flushed
    // together.
    EXPECT_EQ(store.writes, (std::vector<std::string>{"p_id2=1", "cash=0", "save"}));
}

TEST_F(SlotTest, AClickWhileShortChangesNothing) {
    Slot& slot = offer(500, 1);
    startWith(499);
    store.writes.clear();
    slot.btn->click(); // the button can still be enabled for up to half a second after the balance fell
    EXPECT_EQ(balance(), 499.0f);
    EXPECT_FALSE(slot.updated);
    EXPECT_TRUE(slot.object().activeSelf());
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(SlotTest, ShownAgainAndAgainItStillChargesOncePerClick) {
    Slot& slot = offer(100);
    startWith(1000);
    // A click handler added again at each showing would charge more than once; one click must take
    // 100 from 1000 and leave 900.
    for (int i = 0; i < 3; ++i) {
        slot.object().setActive(false);
        scene.step(kDt);
        slot.object().setActive(true);
        scene.step(kDt);
    }
    slot.btn->click();
    EXPECT_EQ(balance(), 900.0f);
}

} // namespace
