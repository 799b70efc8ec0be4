#pragma once
// Upgrades: an upgrade table, a list of rows with a cursor on the current one. A paid step (TryUpgrade)
// moves the cursor and saves it under `upgradeName` in the same save as the payment; a forger level-up
// (incremenetValue) moves it in memory, and its owner writes the row
// (CounterManager::IncrementCounterValues).
//
// The cursor always stays on a row: a stored index outside the table is brought to the nearest end when
// loaded, and stepping on from the last row leaves it there. An empty table has no current row: it counts
// as maxed and reading its current row throws std::logic_error.
#include "engine/core/Reflect.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/UpgradeItem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class Upgrades {
public:
    std::string upgradeName; // the store key
    CurrencyType currencyType = CurrencyType::CASH;
    std::vector<UpgradeItem> upgradeItems; // first row first

    bool Loaded() const { return loaded_; }
    bool IsMax() const;
    int UpgradeLevel() const { return index + 1; }
    float CurrentValue() const;

    // Reads the cursor from upgradeName + suffix and logs "<color=RED>index</color>" with it.
    void Initialize(engine::Scene& scene, const std::string& suffix = "");
    const UpgradeItem& GetCurrentUpgrade() const;
    const UpgradeItem* GetNextUpgrade() const;             // none on the last row
    const UpgradeItem* GetUpgradeAtLevel(int level) const; // level counts from 1; none outside the table
    float GetNextMultiplierValue() const;                  // on the last row: std::logic_error
    // Compares the balance with the next row's cost, pays it, then steps and saves. False, with nothing
    // changed, when short, when priced in CASH, or on the last row.
    bool TryUpgrade(engine::Scene& scene);
    void incremenetValue();

    double GetCurrentAmount() const;
    bool SubtractAmount(float value);
    // Pays and, inside the same save, records what was bought (Currency::SubtractCoin).
    bool SubtractAmount(float value, const std::function<void()>& recordPurchase);

    static void reflect(engine::Reflect<Upgrades>& r);

private:
    int lastRow() const { return static_cast<int>(upgradeItems.size()) - 1; }
    const UpgradeItem& rowAt(int row, const char* what) const;

    bool loaded_ = false; // nothing sets it
    int index = 0;
};

} // namespace game
