// The default shop loads and its service loop runs: with nobody touching anything, the opening crates wait,
// and once a clerk is hired the first customers are served and pay into the balance.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/GameTypes.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/UpdateManager.h"
#include "game/shopfloor/Counter.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    EXPECT_FLOAT_EQ(game::BankManager::instance->GetCurrentCoins(), 60.0f);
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

} // namespace
