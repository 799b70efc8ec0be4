/*
 * Compares what is on offer after each frame with how it was last seen, and records a purchase
 * when a level has risen or a known area is gone. The lists of slots and forgers are rebuilt when
 * the scene changes, but seen_ stays, so a thing found again under its old name is compared with
 * its earlier sight. A purchase carries the price last seen before it, since the present price may
 * already be another.
 */
#include "apps/smithyard/report/PurchaseWatcher.h"

#include "engine/assembly/Scene.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"
#include "game/shopfloor/CounterManager.h"

namespace smithyard {

void PurchaseWatcher::afterFrame() {
    // Must come first: the watchers below follow the pointers that this renews when the structure
    // has changed.
    lookUpAgainIfChanged();
    watchSlots();
    watchCounterUpgrade();
    watchForgers();
    watchUnlockables();
}

void PurchaseWatcher::bought(const std::string& what, double price) {
    purchases_.push_back({scene_.time(), what, price});
}

// The first sight of each thing only notes it: what a continued save restores is not bought again. Two
// things of one name share their last sight, as they always have.
bool PurchaseWatcher::firstSight(const std::string& what, Offer*& seen, const Offer& now) {
    if (seen) return false;
    // After a new lookup `seen` is null again though the name may be known; then the old entry is
    // kept and this is no first sight. Entries of a std::map do not move when others are added, so
    // the pointer stays good while nothing is erased, and later frames need no search by name.
    auto [it, first] = seen_.try_emplace(what, now);
    seen = &it->second;
    return first;
}

// Objects, components and whether they are shown change only with the scene's structure; a frame that left
// it as it was offers the same things as the frame before.
void PurchaseWatcher::lookUpAgainIfChanged() {
    // lookedUp_ forces the first lookup even when the scene's version equals the initial 0.
    if (lookedUp_ && scene_.structureVersion() == structureVersion_) return;
    lookedUp_ = true;
    structureVersion_ = scene_.structureVersion();
    engine::SceneObject* panel = scene_.find("HUD/ShopPanel");
    panel_.reset(panel ? panel->getComponent<game::UpdateManager>() : nullptr);
    lookUpSlots();
    forgers_.clear();
    for (game::ForgerManager* forger : scene_.findAll<game::ForgerManager>())
        forgers_.push_back({forger, "forger " + forger->keyid, nullptr});
    noticeNewUnlockables();
}

void PurchaseWatcher::lookUpSlots() {
    slots_.clear();
    panelItems_.clear();
    const game::UpdateManager* manager = panel_.get();
    if (!manager) return;
    for (const auto& item : manager->items) {
        // Items that are null or hold no slot are noted too, so this list matches the panel's
        // place by place in panelItemsChanged().
        panelItems_.push_back(item.get());
        const game::Slot* slot = item ? item->getComponent<game::Slot>() : nullptr;
        if (slot) slots_.push_back({slot, "slot " + item->name(), nullptr});
    }
}

// Needs a panel: watchSlots() returns before this call when there is none.
bool PurchaseWatcher::panelItemsChanged() const {
    const auto& items = panel_->items;
    if (items.size() != panelItems_.size()) return true;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() != panelItems_[i]) return true;
    return false;
}

void PurchaseWatcher::watchSlots() {
    if (!panel_) return;
    if (panelItemsChanged()) lookUpSlots();
    for (auto& watched : slots_) {
        const Offer now{static_cast<double>(watched.thing->price), watched.thing->updated};
        const bool first = firstSight(watched.what, watched.seen, now);
        // Only the change from not taken to taken counts; a slot that stays taken adds nothing.
        if (!first && now.level && !watched.seen->level) bought(watched.what, watched.seen->price);
        *watched.seen = now;
    }
}

void PurchaseWatcher::watchCounterUpgrade() {
    const auto manager = game::CounterManager::instance;
    if (!manager) return;
    const auto& upgrades = manager->cashCounterUpgrades;
    const int level = upgrades.UpgradeLevel();
    const auto* next = upgrades.GetNextUpgrade();
    // With no next upgrade there is no cost to read, and the price is noted as 0.
    const Offer now{next ? static_cast<double>(next->cost) : 0.0, level};
    // Must run before the loop, because it sets counterSeen_, which is null until the first sight.
    const bool first = firstSight("counter upgrade", counterSeen_, now);
    // A rise from 1 to 3 within one frame is recorded as two purchases, to level 2 and to level 3,
    // both at the price last seen.
    for (int l = counterSeen_->level + 1; !first && l <= level; ++l)
        bought("counter upgrade to level " + std::to_string(l), counterSeen_->price);
    *counterSeen_ = now;
}

void PurchaseWatcher::watchForgers() {
    for (auto& watched : forgers_) {
        const Offer now{static_cast<double>(watched.thing->GetCurrentPrice()),
                        watched.thing->GetCurrentLevel()};
        const bool first = firstSight(watched.what, watched.seen, now);
        // The same rule as for the counter: one purchase for each level gained, and none on first
        // sight or when the level falls.
        for (int l = watched.seen->level + 1; !first && l <= now.level; ++l)
            bought(watched.what + " to level " + std::to_string(l), watched.seen->price);
        *watched.seen = now;
    }
}

// An area goes once it is bought; one that was on offer and is gone was bought.
void PurchaseWatcher::watchUnlockables() {
    for (auto it = unlockables_.begin(); it != unlockables_.end();) {
        if (it->area.exists()) {
            // Kept up to date while the area exists, because the price cannot be read from it once
            // it is gone.
            it->price = it->area->Price;
            ++it;
            continue;
        }
        bought("unlock " + it->name, it->price);
        it = unlockables_.erase(it);
    }
}

// Only adds. Dropping vanished areas here would lose their purchases, which watchUnlockables()
// records when it finds them gone.
void PurchaseWatcher::noticeNewUnlockables() {
    for (game::unlockAble* area : scene_.findAll<game::unlockAble>()) {
        bool known = false;
        for (const auto& u : unlockables_)
            known = known || u.area.get() == area;
        if (!known)
            unlockables_.push_back({engine::Ref<game::unlockAble>(area), area->object().name(), area->Price});
    }
}

} // namespace smithyard
