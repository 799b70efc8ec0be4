#include "game/economy/Upgrades.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"
#include "game/economy/BankManager.h"
#include "game/frame/PrefKeys.h"

#include <algorithm>
#include <stdexcept>

namespace game {

void Upgrades::reflect(engine::Reflect<Upgrades>& r) {
    r.field("upgradeName", &Upgrades::upgradeName)
        .field("currencyType", &Upgrades::currencyType)
        .field("upgradeItems", &Upgrades::upgradeItems);
}

bool Upgrades::IsMax() const {
    return index >= lastRow();
}

float Upgrades::CurrentValue() const {
    return GetCurrentUpgrade().value;
}

void Upgrades::Initialize(engine::Scene& scene, const std::string& suffix) {
    const int stored = PrefKeys::readUpgradeIndex(scene.store(), upgradeName, suffix);
    // A stored row outside the table would read past it; the nearest end is the best guess of the player's
    // row.
    index = std::clamp(stored, 0, std::max(lastRow(), 0));
    scene.log().write("<color=RED>index</color>" + std::to_string(index));
}

const UpgradeItem& Upgrades::rowAt(int row, const char* what) const {
    if (row < 0 || row > lastRow())
        throw std::logic_error("upgrade table \"" + upgradeName + "\": " + what + " has no row " +
                               std::to_string(row));
    return upgradeItems[static_cast<size_t>(row)];
}

const UpgradeItem& Upgrades::GetCurrentUpgrade() const {
    return rowAt(index, "the current row");
}

const UpgradeItem* Upgrades::GetNextUpgrade() const {
    if (IsMax()) return nullptr;
    return &upgradeItems[static_cast<size_t>(index + 1)];
}

const UpgradeItem* Upgrades::GetUpgradeAtLevel(int level) const {
    if (level < 1 || level - 1 > lastRow()) return nullptr;
    return &upgradeItems[static_cast<size_t>(level - 1)];
}

float Upgrades::GetNextMultiplierValue() const {
    return rowAt(index + 1, "the next row").value;
}

bool Upgrades::TryUpgrade(engine::Scene& scene) {
    const UpgradeItem* next = GetNextUpgrade();
    if (!next) return false;
    const double amount = GetCurrentAmount();
    if (next->cost > amount) return false;
    // The new row is written inside the payment, so a crash cannot keep the coins and lose the row.
    return SubtractAmount(next->cost, [this, &scene] {
        ++index;
        PrefKeys::writeUpgradeIndex(scene.store(), upgradeName, index);
    });
}

void Upgrades::incremenetValue() {
    if (!IsMax()) ++index;
}

double Upgrades::GetCurrentAmount() const {
    // Whatever the table is priced in, the coin balance is what is compared.
    return BankManager::instance ? BankManager::instance->currency.currentCoin : 0.0;
}

bool Upgrades::SubtractAmount(float value) {
    return SubtractAmount(value, {});
}

bool Upgrades::SubtractAmount(float value, const std::function<void()>& recordPurchase) {
    if (currencyType != CurrencyType::TOKENS || !BankManager::instance) return false;
    return BankManager::instance->currency.SubtractCoin(value, recordPurchase);
}

} // namespace game
