// An upgrade table: its cursor loads from the store and always stays on a row, a paid step compares, pays,
// then moves and saves, and a forger's step moves it in memory only.
#include "game/economy/Upgrades.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/economy/BankManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using game::BankManager;
using game::CurrencyType;
using game::UpgradeItem;
using game::Upgrades;

namespace {

// Remembers the order of writes and flushes, so "paid, then saved" can be seen.
class RecordingStore : public KeyValueStore {
public:
    // Holds the real data. Tests seed and inspect it directly, so their own accesses leave no
    // entry in the list of writes.
    MemoryStore values;
    std::vector<std::string> writes;

    // Reads pass straight through unrecorded; the list is about writes and flushes.
    int32_t getInt(const std::string& key, int32_t fallback) const override {
        return values.getInt(key, fallback);
    }
    float getFloat(const std::string& key, float fallback) const override {
        return values.getFloat(key, fallback);
    }
    void setInt(const std::string& key, int32_t value) override {
        writes.push_back(key + "=" + std::to_string(value));
        values.setInt(key, value);
    }
    void setFloat(const std::string& key, float value) override {
        // The entry drops the fraction, but the value passed on is exact.
        writes.push_back(key + "=" + std::to_string(static_cast<int>(value)));
        values.setFloat(key, value);
    }
    double getDouble(const std::string& key, double fallback) const override {
        return values.getDouble(key, fallback);
    }
    void setDouble(const std::string& key, double value) override {
        writes.push_back(key + "=" + std::to_string(static_cast<int64_t>(value)));
        values.setDouble(key, value);
    }
    bool hasKey(const std::string& key) const override { return values.hasKey(key); }
    void save() override {
        writes.push_back("save");
        values.save();
    }
};

Upgrades counterTable(CurrencyType type = CurrencyType::TOKENS) {
    Upgrades table;
    table.upgradeName = "counterUpg";
    table.currencyType = type;
    // A row is its cost, then its value. Rows count from 0 and levels from 1, so the step to row 1
    // costs 50 and gives level 2 with value 1.5.
    table.upgradeItems = {{0, 1}, {50, 1.5f}, {120, 2}, {300, 3}, {800, 4}};
    return table;
}

// A running shop with a bank holding `balance` coins.
struct Shop {
    // Declared before the scene, which keeps a pointer to it and so must be destroyed first.
    RecordingStore store;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    // Held by pointer because it can be built only in the constructor body, once the settings
    // point at the store.
    std::unique_ptr<Scene> scene;
    BankManager* bank = nullptr;

    explicit Shop(float balance) {
        // Seeded ahead of the step below, after which the bank holds this balance, and past the
        // recording so that it is not listed as a write.
        store.values.setFloat("cash", balance);
        SceneSettings settings;
        settings.store = &store;
        scene = std::make_unique<Scene>(settings);
        scene->log().attach(log);
        bank = &scene->createObject("Bank").addComponent<BankManager>();
        scene->step(0.02f);
        // Drops whatever start-up wrote, so a test sees its own writes alone.
        store.writes.clear();
    }
    float coins() const { return bank->currency.currentCoin; }
};

TEST(UpgradesInitialize, AFreshTableStartsOnItsFirstRow) {
    Shop shop(0);
    Upgrades table = counterTable();
    table.upgradeItems.resize(3);
    table.Initialize(*shop.scene);
    EXPECT_EQ(table.UpgradeLevel(), 1);
    EXPECT_FALSE(table.IsMax());
    EXPECT_FALSE(table.Loaded());
    EXPECT_EQ(table.CurrentValue(), 1.0f);
    ASSERT_NE(table.GetNextUpgrade(), nullptr);
    // The result points into upgradeItems itself, so it is valid only until that vector is resized
    // or replaced.
    EXPECT_EQ(table.GetNextUpgrade(), &table.upgradeItems[1]);
    // The log gives the row counted from 0, one less than UpgradeLevel.
    EXPECT_TRUE(shop.log->contains("<color=RED>index</color>0"));
}

TEST(UpgradesInitialize, AStoredRowOutsideTheTableIsBroughtToTheNearestEnd) {
    struct Case {
        int stored;
        int level;
    };
    // The store holds the row, not the level: 2 loads as level 3. With five rows the valid range
    // is 0 to 4, so 5 and 99 come down to row 4, level 5, and negative rows go up to row 0, level
    // 1.
    for (const Case c : {Case{2, 3}, {4, 5}, {5, 5}, {99, 5}, {-1, 1}, {-50, 1}}) {
        Shop shop(0);
        shop.store.values.setInt("counterUpg", c.stored);
        Upgrades table = counterTable();
        table.Initialize(*shop.scene);
        EXPECT_EQ(table.UpgradeLevel(), c.level) << "stored " << c.stored;
        EXPECT_EQ(table.CurrentValue(), table.upgradeItems[static_cast<size_t>(c.level - 1)].value);
        EXPECT_TRUE(shop.log->contains("<color=RED>index</color>" + std::to_string(c.level - 1)));
    }
}

TEST(UpgradesInitialize, ReadsUnderTheSuffixedKeyButSavesUnderTheNameAlone) {
    Shop shop(1000);
    shop.store.values.setInt("counterUpg_2", 2);
    shop.store.values.setInt("counterUpg", 0);
    Upgrades table = counterTable();
    table.Initialize(*shop.scene, "_2");
    // The suffixed key holds 2 and the plain one 0, so level 3 shows which of them was read.
    EXPECT_EQ(table.UpgradeLevel(), 3);
    ASSERT_TRUE(table.TryUpgrade(*shop.scene));
    // The step to row 3 costs 300 of the 1000 coins and stores 3 under the plain name; the
    // suffixed key keeps its 2.
    EXPECT_EQ(shop.store.values.getInt("counterUpg", -1), 3);
    EXPECT_EQ(shop.store.values.getInt("counterUpg_2", -1), 2);
}

TEST(UpgradesTryUpgrade, AnExactBalancePaysAndTheNewRowIsSavedWithIt) {
    Shop shop(50);
    Upgrades table = counterTable();
    table.Initialize(*shop.scene);
    ASSERT_TRUE(table.TryUpgrade(*shop.scene));
    EXPECT_EQ(shop.coins(), 0.0f);
    EXPECT_EQ(table.UpgradeLevel(), 2);
    EXPECT_EQ(table.CurrentValue(), 1.5f);
    // The row is written before the payment because the payment's flush closes the sequence;
    // written after it, the row would wait for some later save.
    EXPECT_EQ(shop.store.writes, (std::vector<std::string>{"counterUpg=1", "cash=0", "save"}))
        << "the row and the payment reach the disk in one save";
}

TEST(UpgradesTryUpgrade, RefusedStepsChangeNothing) {
    struct Case {
        const char* what;
        float balance;
        CurrencyType type;
        int startRow;
    };
    // A TOKENS table is paid from the bank's coins and needs 50 for row 1, so 49 falls short. A
    // CASH table is refused whatever the bank holds, and row 4 has no row after it to buy.
    for (const Case c : {Case{"short by one coin", 49, CurrencyType::TOKENS, 0},
                         {"priced in CASH", 100000, CurrencyType::CASH, 0},
                         {"already on the last row", 100000, CurrencyType::TOKENS, 4}}) {
        Shop shop(c.balance);
        shop.store.values.setInt("counterUpg", c.startRow);
        Upgrades table = counterTable(c.type);
        table.Initialize(*shop.scene);
        EXPECT_FALSE(table.TryUpgrade(*shop.scene)) << c.what;
        EXPECT_EQ(table.UpgradeLevel(), c.startRow + 1) << c.what;
        EXPECT_EQ(shop.coins(), c.balance) << c.what;
        // A refusal writes nothing and does not flush either.
        EXPECT_TRUE(shop.store.writes.empty()) << c.what;
    }
}

TEST(UpgradesTryUpgrade, WithoutABankNothingIsBought) {
    Scene scene;
    Upgrades table = counterTable();
    table.Initialize(scene);
    // Without a bank the amount counts as 0, which is below the 50 that row 1 costs, so the step
    // is refused rather than failing.
    EXPECT_EQ(table.GetCurrentAmount(), 0.0f);
    EXPECT_FALSE(table.TryUpgrade(scene));
    EXPECT_EQ(table.UpgradeLevel(), 1);
}

TEST(UpgradesBoughtUp, ToTheLastRowAndReloadedThere) {
    Shop shop(5000);
    Upgrades table = counterTable();
    table.Initialize(*shop.scene);
    int bought = 0;
    // IsMax ends the loop on the last row; TryUpgrade returning false would end it if the coins
    // ran out first.
    while (!table.IsMax() && table.TryUpgrade(*shop.scene))
        ++bought;
    EXPECT_EQ(bought, 4);
    // The four steps cost 1270 together and leave 3730. The first row is where the table starts,
    // so its cost is never charged.
    EXPECT_EQ(shop.coins(), 5000.0f - 50 - 120 - 300 - 800);
    EXPECT_EQ(table.GetNextUpgrade(), nullptr);
    EXPECT_EQ(table.CurrentValue(), 4.0f);
    // On the last row GetNextUpgrade returns null, but asking for the next value throws, so
    // callers have to check IsMax first.
    EXPECT_THROW(table.GetNextMultiplierValue(), std::logic_error);

    Upgrades reloaded = counterTable();
    reloaded.Initialize(*shop.scene);
    EXPECT_EQ(reloaded.UpgradeLevel(), 5);
    EXPECT_TRUE(reloaded.IsMax());
}

TEST(UpgradesIncrement, ForgerStepsAreNotSavedAndStopAtTheLastRow) {
    Shop shop(50);
    Upgrades table = counterTable();
    table.Initialize(*shop.scene);
    // This paid step stores row 1, the last write to the store in this test.
    ASSERT_TRUE(table.TryUpgrade(*shop.scene));
    table.incremenetValue();
    table.incremenetValue();
    EXPECT_EQ(table.UpgradeLevel(), 4);
    // Two unpaid steps lead from row 1 to row 3, so the next value is that of row 4.
    EXPECT_EQ(table.GetNextMultiplierValue(), 4.0f);
    table.incremenetValue();
    table.incremenetValue(); // past the last row: stays there
    EXPECT_EQ(table.UpgradeLevel(), 5);
    EXPECT_EQ(table.CurrentValue(), 4.0f);

    Upgrades afterRestart = counterTable();
    afterRestart.Initialize(*shop.scene);
    // The store still holds row 1 from the paid step, so the three rows gained in memory are gone
    // after a reload.
    EXPECT_EQ(afterRestart.UpgradeLevel(), 2);
}

TEST(UpgradesRows, LevelsCountFromOneAndOutsideTheTableIsNone) {
    const Upgrades table = counterTable();
    struct Case {
        int level;
        int row; // -1: none
    };
    for (const Case c : {Case{1, 0}, {3, 2}, {5, 4}, {6, -1}, {0, -1}, {-2, -1}}) {
        // A level is turned into a row by subtracting one, so level 5 is row 4, while levels 0 and
        // 6 fall outside and give null instead of the nearest row.
        const UpgradeItem* row = table.GetUpgradeAtLevel(c.level);
        if (c.row < 0)
            EXPECT_EQ(row, nullptr) << c.level;
        else
            EXPECT_EQ(row, &table.upgradeItems[static_cast<size_t>(c.row)]) << c.level;
    }
}

TEST(UpgradesRows, AnEmptyTableIsMaxedAndHasNoCurrentRow) {
    Shop shop(1000);
    Upgrades table;
    table.upgradeName = "empty";
    table.currencyType = CurrencyType::TOKENS;
    // A stored row with no table to hold it: there is no nearest end to move to, so loading has to
    // cope without choosing a row.
    shop.store.values.setInt("empty", 3);
    table.Initialize(*shop.scene);
    EXPECT_TRUE(table.IsMax());
    EXPECT_EQ(table.GetNextUpgrade(), nullptr);
    EXPECT_FALSE(table.TryUpgrade(*shop.scene));
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must name
    // the table in quotes.
    try {
        table.GetCurrentUpgrade();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"empty\""), std::string::npos) << e.what();
    }
}

// A table is content: its rows and its currency by name come from the scene file.
class TableHolder : public Component {
    ENGINE_COMPONENT(TableHolder)
public:
    Upgrades table;
    // Ties the "table" entry of the scene file to the member, which lets the loader fill the whole
    // table, rows included.
    static void reflect(Reflect<TableHolder>& r) { r.field("table", &TableHolder::table); }
};
ENGINE_DEFINE_COMPONENT(TableHolder)

TEST(UpgradesContent, LoadsFromTheSceneFileWithTheCurrencyByName) {
    auto registry = ComponentRegistry::withEngineTypes();
    // The loader finds component types by name in the registry, so the test's own type has to be
    // added before the content is loaded.
    registry.add<TableHolder>();
    ContentLoader loader(registry);
    const auto content =
        nlohmann::json::parse(R"({"objects": [{"name": "M", "components": [{"type": "TableHolder",
        "table": {"upgradeName": "counterUpg", "currencyType": "TOKENS",
                  "upgradeItems": [{"cost": 0, "value": 1}, {"cost": 50, "value": 1.5}]}}]}]})");
    auto scene = loader.loadScene(content, {});
    const Upgrades& table = scene->find("M")->getComponent<TableHolder>()->table;
    EXPECT_EQ(table.upgradeName, "counterUpg");
    EXPECT_EQ(table.currencyType, CurrencyType::TOKENS);
    ASSERT_EQ(table.upgradeItems.size(), 2u);
    EXPECT_EQ(table.upgradeItems[1].cost, 50.0f);

    auto bad = content;
    // The copy differs from the content that loaded above in this one name, so the error can come
    // only from the unknown currency.
    bad["objects"][0]["components"][0]["table"]["currencyType"] = "GOLD";
    EXPECT_THROW(loader.loadScene(bad, {}), ContentError);
}

} // namespace
