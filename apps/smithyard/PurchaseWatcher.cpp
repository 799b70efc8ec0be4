/*
 * Finds purchases by comparing the shop after each frame with what it remembered from the frame
 * before. Slots, the counter and forgers are kept in one map by name, with their last price and
 * level; areas have their own list because buying one removes it. The names are spelled as in
 * GreedyPersona's offers and must stay the same in both.
 */
#include "apps/smithyard/PurchaseWatcher.h"

#include "engine/assembly/Scene.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"
#include "game/shopfloor/CounterManager.h"

namespace smithyard {

void PurchaseWatcher::afterFrame() {
    watchSlots();
    watchCounterUpgrade();
    watchForgers();
    watchUnlockables();
}

void PurchaseWatcher::bought(const std::string& what, double price) {
    purchases_.push_back({scene_.time(), what, price});
}

// The first sight of each thing only notes it: what a continued save restores is not bought again.
void PurchaseWatcher::watchSlots() {
    engine::SceneObject* panel = scene_.find("HUD/ShopPanel");
    const auto* manager = panel ? panel->getComponent<game::UpdateManager>() : nullptr;
    if (!manager) return;
    for (const auto& item : manager->items) {
        const game::Slot* slot = item ? item->getComponent<game::Slot>() : nullptr;
        if (!slot) continue;
        const std::string what = "slot " + item->name();
        // try_emplace adds the entry only if the name is new, and `first` tells which it was. A
        // slot uses level as a flag, 0 or 1, so only the change from 0 to 1 counts as a purchase.
        // The price recorded is the one remembered from the frame before.
        auto [it, first] = seen_.try_emplace(what, Offer{static_cast<double>(slot->price), slot->updated});
        if (!first && slot->updated && !it->second.level) bought(what, it->second.price);
        it->second = {static_cast<double>(slot->price), slot->updated};
    }
}

void PurchaseWatcher::watchCounterUpgrade() {
    const auto manager = game::CounterManager::instance;
    if (!manager) return;
    const auto& upgrades = manager->cashCounterUpgrades;
    const int level = upgrades.UpgradeLevel();
    const auto* next = upgrades.GetNextUpgrade();
    // With no further upgrade there is no next cost, so the price is noted as 0.
    const Offer now{next ? static_cast<double>(next->cost) : 0.0, level};
    auto [it, first] = seen_.try_emplace("counter upgrade", now);
    // Records one purchase for each level gained, so going from 2 to 4 between frames gives levels
    // 3 and 4. The price comes from the old entry, because the current one is already that of the
    // next level.
    for (int l = it->second.level + 1; !first && l <= level; ++l)
        bought("counter upgrade to level " + std::to_string(l), it->second.price);
    it->second = now;
}

void PurchaseWatcher::watchForgers() {
    for (game::ForgerManager* forger : scene_.findAll<game::ForgerManager>()) {
        const Offer now{static_cast<double>(forger->GetCurrentPrice()), forger->GetCurrentLevel()};
        auto [it, first] = seen_.try_emplace("forger " + forger->keyid, now);
        for (int l = it->second.level + 1; !first && l <= now.level; ++l)
            bought("forger " + forger->keyid + " to level " + std::to_string(l), it->second.price);
        it->second = now;
    }
}

// An area goes once it is bought; one that was on offer and is gone was bought.
void PurchaseWatcher::watchUnlockables() {
    // The name and last price are kept beside the Ref, since the area can no longer be asked once
    // it is gone. This pass comes before new areas are added, so only those seen on an earlier
    // frame can count as bought.
    for (auto it = unlockables_.begin(); it != unlockables_.end();) {
        if (it->area.exists()) {
            it->price = it->area->Price;
            ++it;
            continue;
        }
        bought("unlock " + it->name, it->price);
        it = unlockables_.erase(it);
    }
    for (game::unlockAble* area : scene_.findAll<game::unlockAble>()) {
        bool known = false;
        for (const auto& u : unlockables_)
            known = known || u.area.get() == area;
        if (!known)
            unlockables_.push_back({engine::Ref<game::unlockAble>(area), area->object().name(), area->Price});
    }
}

} // namespace smithyard
