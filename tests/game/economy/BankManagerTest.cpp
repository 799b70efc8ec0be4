// The bank: one per scene, loads the balance on first activation and keeps the coin label ("N1") in step
// with every change.
#include "game/economy/BankManager.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/GameTypes.h"
#include "game/cash/MoneyStand.h"
#include "game/economy/MoneyManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace engine;
using game::BankManager;

namespace {

// Loads a small shop from content and checks the balance, its label and its stand through the
// bank. Loading creates the components, but the stored balance is read in the first step, so a
// test that needs a certain balance writes "cash" to the store between the two. From then on a
// change of the currency reaches the label whether it comes through the bank or directly.
const nlohmann::json kBankScene = nlohmann::json::parse(R"({"objects": [
    {"name": "Hud", "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
    {"name": "Bank", "components": [{"type": "BankManager", "currency": {"initialCoin": 50},
                                     "currencyTM": "Hud/Coins", "moneyManager": "Money"}]},
    {"name": "Money", "components": [{"type": "MoneyManager", "moneyStands": ["Stand"]}]},
    {"name": "Stand", "components": [{"type": "MoneyStand"}]}]})");

// The store is declared before the scene because the scene works with a pointer to it: members are
// destroyed in reverse order, so the store outlives its user.
struct Shop {
    MemoryStore store;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    std::unique_ptr<Scene> scene;

    // A test can pass changed content to build another shop. The constructor takes no step, which
    // leaves the bank loaded but not yet started.
    explicit Shop(const nlohmann::json& content = kBankScene) {
        SceneSettings settings;
        settings.store = &store;
        const auto registry = game::gameRegistry();
        scene = ContentLoader(registry).loadScene(content, settings);
        scene->log().attach(log);
    }
    BankManager& bank() const { return *scene->find("Bank")->getComponent<BankManager>(); }
    const std::string& label() const { return scene->find("Hud/Coins")->getComponent<Text>()->text; }
};

TEST(BankManagerStart, AFreshInstallShowsInitialCoinAndStoresNothing) {
    Shop shop;
    // The shared instance is already set after loading, one step earlier than the balance.
    EXPECT_EQ(BankManager::instance.get(), &shop.bank());
    EXPECT_EQ(shop.bank().GetCurrentCoins(), 0.0f); // nothing is loaded before first activation
    shop.scene->step(0.02f);
    EXPECT_EQ(shop.bank().GetCurrentCoins(), 50.0f);
    EXPECT_EQ(shop.label(), "50.0");
    // Taking the initial amount is not a change, so nothing is written; the key appears with the
    // first real change.
    EXPECT_FALSE(shop.store.hasKey("cash"));
    EXPECT_EQ(shop.store.saveCount(), 0);
}

TEST(BankManagerLabel, FollowsEveryChangeWithGroupingAndOneDecimal) {
    Shop shop;
    shop.store.setFloat("cash", 12344.6f); // loaded as stored, shown as stored
    shop.scene->step(0.02f);
    EXPECT_EQ(shop.label(), "12,344.6");
    // 12,344.6 plus 0.5 is 12,345.1, which is rounded to a whole 12,345. The fraction was visible
    // before because a loaded balance is not rounded.
    shop.bank().AddCoin(0.5f);
    EXPECT_EQ(shop.label(), "12,345.0");
    EXPECT_EQ(shop.log->count("Add Coin"), 1u);
    ASSERT_TRUE(shop.bank().currency.SubtractCoin(12345));
    EXPECT_EQ(shop.label(), "0.0");
    // A refused spend returns false and leaves the label as it was.
    EXPECT_FALSE(shop.bank().currency.SubtractCoin(1));
    EXPECT_EQ(shop.label(), "0.0");
    EXPECT_EQ(shop.log->count("Add Coin"), 1u); // only the bank's own AddCoin writes it
}

// The second bank's 999 must not leak into the first one's balance. Its component is gone after
// the first step, while the object that carried it can still be found.
TEST(BankManagerInstance, ASecondBankRemovesItselfAndLeavesItsObject) {
    auto content = kBankScene;
    content["objects"].push_back(nlohmann::json::parse(
        R"({"name": "Bank2", "components": [{"type": "BankManager", "currency": {"initialCoin": 999}}]})"));
    Shop shop(content);
    shop.scene->step(0.02f);
    SceneObject* second = shop.scene->find("Bank2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getComponent<BankManager>(), nullptr);
    EXPECT_EQ(BankManager::instance.get(), &shop.bank());
    EXPECT_EQ(shop.bank().GetCurrentCoins(), 50.0f);
}

TEST(BankManagerStands, AsksItsRegistryAndHasNoTellerQueue) {
    Shop shop;
    shop.scene->step(0.02f);
    // The bank has no stand of its own: it gets this one through the MoneyManager named in the
    // content.
    EXPECT_EQ(shop.bank().GetMoneyStand().get(), shop.scene->find("Stand")->getComponent<game::MoneyStand>());
    EXPECT_FALSE(shop.bank().GetSpawnQueue().exists());

    // Once the manager is destroyed the bank answers with an empty reference at once, without a
    // step in between.
    shop.scene->destroy(*shop.scene->find("Money"));
    EXPECT_FALSE(shop.bank().GetMoneyStand().exists());
}

} // namespace
