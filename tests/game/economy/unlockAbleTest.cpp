// Unlockable areas: the short price text, the affordability marker, a paid unlock that lasts across runs.
#include "game/economy/unlockAble.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/economy/BankManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using game::BankManager;
using game::unlockAble;

namespace {

constexpr float kDt = 0.02f;

class UnlockableScene {
public:
    // The scene is the first member and needs its settings at construction, hence the static
    // helper in the initializer list. The store is borrowed and must outlive this object, which
    // also lets a test read it afterwards.
    explicit UnlockableScene(MemoryStore& store, float coins) : scene(settingsFor(store)) {
        scene.log().attach(log);
        SceneObject& cam = scene.createObject("Camera");
        cam.setTag("MainCamera");
        cam.node().setPosition(Vec3(0, 20, -20));
        // From 20 up and 20 back, this direction meets the ground at the origin, where the tapped
        // areas stand.
        cam.node().setForward(Vec3(0, -1, 1));
        camera = &cam.addComponent<Camera>();
        SceneObject& hover = scene.createObject("Hover");
        hover.setTag("Hover");
        hover.addComponent<Canvas>();
        hoverNode = &hover.node();
        markerTemplate = &scene.createTemplate("Marker");
        markerTemplate->addComponent<UiRect>();
        bank = &scene.createObject("Bank").addComponent<BankManager>();
        // Set before the first step, so the bank starts with this balance.
        bank->currency.initialCoin = coins;
    }
    // A placeholder named `name` for a hidden area, at `at`.
    unlockAble& area(const std::string& name, float price, Vec3 at = Vec3(0.0f)) {
        SceneObject& target = scene.createObject(name + "Area");
        target.setActive(false);
        // The targets are kept in the order of the area calls, so targets[0] belongs to the first
        // area made.
        targets.emplace_back(&target);
        // All the fields of the area are filled in before the batch is closed. A new field belongs
        // inside it as well.
        scene.beginBatch();
        SceneObject& o = scene.createObject(name);
        o.node().setPosition(at);
        o.addComponent<BoxCollider>();
        Text& label = scene.createObject("Label", &o.node()).addComponent<Text>();
        unlockAble& u = o.addComponent<unlockAble>();
        u.Price = price;
        u.UnlockingObject.reset(&target);
        u.updatePrefab.reset(markerTemplate);
        u.pricetxt.reset(&label);
        scene.endBatch();
        return u;
    }
    // The world point is projected to the screen first, as taps arrive in screen coordinates. The
    // step afterwards is what lets the scene handle the tap.
    void tapAt(Vec3 world) {
        const Vec3 s = camera->worldToScreen(world);
        scene.input().tap({s.x, s.y});
        scene.step(kDt);
    }
    static SceneSettings settingsFor(MemoryStore& store) {
        SceneSettings s;
        s.store = &store;
        return s;
    }

    Scene scene;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Camera* camera = nullptr;
    Node* hoverNode = nullptr;
    SceneObject* markerTemplate = nullptr;
    BankManager* bank = nullptr;
    std::vector<Ref<SceneObject>> targets;
};

TEST(unlockAbleTest, ConvertNumberKeepsWholeThousands) {
    // The thousands are cut, not rounded: 1999 gives 1k, and 999 stays below the limit and is
    // written in full.
    const std::vector<std::pair<int, std::string>> cases{{0, "0"},     {999, "999"},   {1000, "1k"},
                                                         {1999, "1k"}, {25000, "25k"}, {120000, "120k"}};
    for (const auto& [num, text] : cases)
        EXPECT_EQ(unlockAble::ConvertNumber(num), text) << num;
}

TEST(unlockAbleTest, PriceTextDropsTheFractionFirst) {
    MemoryStore store;
    UnlockableScene s(store, 0);
    // 999.5 becomes 999 and stays a plain number. Rounding it first would give 1000 and so the
    // text 1k.
    const std::vector<std::pair<float, std::string>> cases{
        {999.5f, "999"}, {1000.0f, "1k"}, {25000.5f, "25k"}};
    std::vector<unlockAble*> areas;
    for (size_t i = 0; i < cases.size(); ++i)
        areas.push_back(&s.area("Gate" + std::to_string(i), cases[i].first));
    s.scene.step(kDt);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(areas[i]->pricetxt->text, cases[i].second) << cases[i].first;
}

TEST(unlockAbleTest, MarkerSitsBesideTheAreaAndShowsOnlyWhileAffordable) {
    MemoryStore store;
    // One coin short of the price, so the marker exists but starts hidden.
    UnlockableScene s(store, 499);
    unlockAble& gate = s.area("Gate", 500, {1, 0, 2});
    s.scene.step(kDt);
    ASSERT_TRUE(gate.updateIcon.exists());
    EXPECT_EQ(gate.updateIcon->node().parent(), s.hoverNode);
    // The marker's place is 3.5 units along x from the area, from 1 to 4.5, with y and z
    // unchanged, and is then projected to the screen.
    const Vec3 expected = s.camera->worldToScreen(Vec3(4.5f, 0, 2));
    EXPECT_EQ(gate.updateIcon->getComponent<UiRect>()->screenPosition(), Vec2(expected.x, expected.y));
    EXPECT_FALSE(gate.updateIcon->activeSelf());
    // The balance goes from 499 to 500, and the marker follows on the next step.
    s.bank->currency.AddCoin(1);
    s.scene.step(kDt);
    EXPECT_TRUE(gate.updateIcon->activeSelf()) << "an exact balance is enough";
}

TEST(unlockAbleTest, ATapWithTheExactPriceUnlocksForGood) {
    MemoryStore store;
    UnlockableScene s(store, 500);
    unlockAble& gate = s.area("Gate", 500, {0, 0, 0});
    // Both references are taken before the tap, because the unlock destroys the placeholder and
    // gate along with it. A Ref can still be asked whether its object exists.
    Ref<SceneObject> placeholder(gate.object());
    s.scene.step(kDt);
    Ref<SceneObject> marker = gate.updateIcon;

    s.tapAt({0, 0, 0});
    EXPECT_EQ(s.bank->GetCurrentCoins(), 0.0f);
    // The key is the placeholder's object name, and 1 is the value that marks it as unlocked.
    EXPECT_EQ(store.getInt("Gate", 0), 1);
    EXPECT_EQ(s.log->count("done"), 1u);
    EXPECT_TRUE(s.targets[0]->activeSelf());
    EXPECT_FALSE(placeholder.exists());
    EXPECT_FALSE(marker.exists());
}

TEST(unlockAbleTest, ATapWhileShortDoesNothing) {
    MemoryStore store;
    UnlockableScene s(store, 499);
    unlockAble& gate = s.area("Gate", 500, {0, 0, 0});
    s.scene.step(kDt);
    s.tapAt({0, 0, 0});
    EXPECT_EQ(s.bank->GetCurrentCoins(), 499.0f);
    // The key must be absent altogether, as a stored 0 would also be a write.
    EXPECT_FALSE(store.hasKey("Gate"));
    EXPECT_FALSE(s.targets[0]->activeSelf());
    EXPECT_TRUE(gate.object().activeSelf());
    EXPECT_FALSE(s.log->contains("done"));
}

TEST(unlockAbleTest, OnlyAStoredOneRestoresTheUnlockFreeOfCharge) {
    MemoryStore store;
    store.setInt("Gate", 1); // two placeholders of that name share the key
    store.setInt("Shed", 2);
    UnlockableScene s(store, 10000);
    s.area("Gate", 500);
    s.area("Gate", 700);
    unlockAble& shed = s.area("Shed", 500);
    unlockAble& barn = s.area("Barn", 500);
    s.scene.step(kDt);
    // Neither 500 nor 700 is taken off, although the balance would cover both.
    EXPECT_EQ(s.bank->GetCurrentCoins(), 10000.0f);
    EXPECT_TRUE(s.targets[0]->activeSelf());
    EXPECT_TRUE(s.targets[1]->activeSelf());
    // One line for each of the two restored gates, and none for the other two areas.
    EXPECT_EQ(s.log->count("done"), 2u);
    EXPECT_FALSE(s.targets[2]->activeSelf()) << "2 is not an unlock";
    EXPECT_TRUE(shed.object().activeSelf());
    // The unknown value is left in the store as it was found.
    EXPECT_EQ(store.getInt("Shed", 0), 2);
    EXPECT_FALSE(s.targets[3]->activeSelf());
    EXPECT_TRUE(barn.object().activeSelf());
}

} // namespace
