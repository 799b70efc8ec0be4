/*
 * Plays the shop by queueing small steps and running one per call of act(). With the queue empty
 * it taps a crate if it can, and otherwise looks every few seconds for things to buy. The offer
 * methods each list what is on sale, with the presses that buy it and a test of whether the
 * purchase went through. act() queues the cheapest offer's steps, then a last one that runs the
 * test and either records the purchase or puts the offer aside for a while.
 */
#include "apps/smithyard/GreedyPersona.h"

#include "engine/assembly/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/economy/BankManager.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"
#include "game/shopfloor/CounterManager.h"

#include <algorithm>
#include <memory>

namespace smithyard {

namespace {
constexpr double kShoppingInterval = 3.0;
constexpr double kRetryAfterFailure = 30.0;

// Gives no point for an object that is hidden, itself or through a parent, so a click on a closed
// panel's button does nothing.
std::optional<engine::Vec2> uiPoint(const engine::SceneObject& ui) {
    if (!ui.activeInHierarchy()) return std::nullopt;
    const auto* rect = ui.getComponent<engine::UiRect>();
    if (!rect) return std::nullopt;
    return rect->screenPosition();
}
} // namespace

// The position is looked up when the step runs, not when it is built, because the panel is usually
// still closed at that time. The step counts as done even if its target is gone or hidden, so the
// queue cannot get stuck on it.
GreedyPersona::Step GreedyPersona::clickObject(const engine::SceneObject& ui) {
    engine::Ref<engine::SceneObject> target(const_cast<engine::SceneObject&>(ui));
    return [target](engine::Scene& scene) {
        if (target)
            if (auto p = uiPoint(*target)) tapAt(scene, *p);
        return true;
    };
}

// The path is looked up right away, while the offer is being built. If nothing has that name, the
// step does nothing and the rest of the offer still runs.
GreedyPersona::Step GreedyPersona::click(engine::Scene& scene, const std::string& uiPath) {
    if (engine::SceneObject* ui = scene.find(uiPath)) return clickObject(*ui);
    return [](engine::Scene&) { return true; };
}

GreedyPersona::Step GreedyPersona::tapWorld(const engine::SceneObject& object) {
    engine::Ref<engine::SceneObject> target(const_cast<engine::SceneObject&>(object));
    return [target](engine::Scene& scene) {
        if (target)
            if (auto p = screenPointOf(scene, *target)) tapAt(scene, *p);
        return true;
    };
}

GreedyPersona::Step GreedyPersona::wait(double seconds) {
    // -1 means not started: the wait counts from its first run, so time spent behind other steps
    // is not included. First run at 12.0, wait(0.3) ends on the first frame at or after 12.3. The
    // shared pointer lets the step keep that time between calls, and copies of it agree.
    auto until = std::make_shared<double>(-1);
    return [until, seconds](engine::Scene& scene) {
        if (*until < 0) *until = scene.time() + seconds;
        return scene.time() >= *until;
    };
}

void GreedyPersona::act(engine::Scene& scene) {
    // A purchase under way has the frame to itself: no crate is tapped and no new offer sought
    // until its last step is done.
    if (!steps_.empty()) {
        if (steps_.front()(scene)) steps_.pop_front();
        return;
    }
    if (tapACrate(scene)) return;
    if (scene.time() < nextShopping_) return;
    // Set before the offers are known, so a look that finds nothing also waits: after one at 10.0
    // the next is at 13.0 or later.
    nextShopping_ = scene.time() + kShoppingInterval;
    auto all = offers(scene);
    // An offer that failed at 40 s is left out until 70 s. Forger and counter offers have the
    // level in their name, so a failure at one level does not hold back the next.
    std::erase_if(all, [&](const Offer& o) {
        auto it = failedUntil_.find(o.what);
        return it != failedUntil_.end() && it->second > scene.time();
    });
    if (all.empty()) return;
    // Among equal prices the first one wins, so the order of the calls in offers() decides: slots,
    // counter, forgers, then areas.
    Offer& cheapest = *std::min_element(all.begin(), all.end(),
                                        [](const Offer& a, const Offer& b) { return a.price < b.price; });
    for (auto& s : cheapest.steps)
        steps_.push_back(std::move(s));
    // A pause between the last press and the check, so that the shop has some frames to carry the
    // purchase out. The check copies what it needs from the offer, because the list of offers is
    // gone by the time it runs.
    steps_.push_back(wait(0.2));
    // Only a purchase that went through is recorded.
    steps_.push_back(
        [this, price = cheapest.price, what = cheapest.what, bought = cheapest.bought](engine::Scene& s) {
            if (bought && bought())
                purchases_.push_back({s.time(), what, price});
            else
                failedUntil_[what] = s.time() + kRetryAfterFailure;
            return true;
        });
}

std::vector<GreedyPersona::Offer> GreedyPersona::offers(engine::Scene& scene) const {
    std::vector<Offer> out;
    const auto bank = game::BankManager::instance;
    // Without a bank there is no balance to compare prices with, so nothing is offered.
    if (!bank) return out;
    const double balance = bank->GetCurrentCoins();
    offerSlots(scene, balance, out);
    offerCounterUpgrade(scene, balance, out);
    offerForgers(scene, balance, out);
    offerUnlockables(scene, balance, out);
    return out;
}

void GreedyPersona::offerSlots(engine::Scene& scene, double balance, std::vector<Offer>& out) const {
    engine::SceneObject* panel = scene.find("HUD/ShopPanel");
    const game::UpdateManager* manager = panel ? panel->getComponent<game::UpdateManager>() : nullptr;
    if (!manager) return;
    for (const auto& item : manager->items) {
        game::Slot* slot = item ? item->getComponent<game::Slot>() : nullptr;
        if (!slot || slot->updated || !item->activeSelf() || slot->price > balance) continue;
        Offer offer;
        offer.price = slot->price;
        offer.what = "slot " + item->name();
        offer.steps = {click(scene, "HUD/ShopButton"), wait(0.3), clickObject(*item), wait(0.2),
                       click(scene, "HUD/ShopPanel/Close")};
        // The check runs many frames later, so it holds a Ref and not the bare pointer; a slot
        // that is gone by then counts as not bought.
        engine::Ref<game::Slot> bought(slot);
        offer.bought = [bought] { return bought && bought->updated; };
        out.push_back(std::move(offer));
    }
}

void GreedyPersona::offerCounterUpgrade(engine::Scene& scene, double balance, std::vector<Offer>& out) const {
    const auto manager = game::CounterManager::instance;
    if (!manager || manager->cashCounterUpgrades.IsMax()) return;
    const auto* next = manager->cashCounterUpgrades.GetNextUpgrade();
    if (!next || next->cost > balance) return;
    Offer offer;
    offer.price = next->cost;
    // Remembered now and compared after the clicks: an offer made at level 2 is named "to level 3"
    // and has gone through once the level is above 2.
    const int level = manager->cashCounterUpgrades.UpgradeLevel();
    offer.what = "counter upgrade to level " + std::to_string(level + 1);
    if (!manager->upgradeButton) return;
    engine::SceneObject* button = &manager->upgradeButton->object();
    offer.steps = {click(scene, "HUD/UpgradeButton"), wait(0.3), clickObject(*button), wait(0.2),
                   click(scene, "HUD/UpgradePanel/Close")};
    engine::Ref<game::CounterManager> ref = manager;
    offer.bought = [ref, level] { return ref && ref->cashCounterUpgrades.UpgradeLevel() > level; };
    out.push_back(std::move(offer));
}

void GreedyPersona::offerForgers(engine::Scene& scene, double balance, std::vector<Offer>& out) const {
    (void)balance;
    for (game::ForgerManager* forger : scene.findAll<game::ForgerManager>()) {
        // The price is not compared with the balance here; canTransact() decides whether a forger
        // is on offer.
        if (!forger->canTransact() || !forger->button) continue;
        Offer offer;
        offer.price = forger->GetCurrentPrice();
        const int level = forger->GetCurrentLevel();
        offer.what = "forger " + forger->keyid + " to level " + std::to_string(level + 1);
        offer.steps = {tapWorld(forger->object()), wait(0.3), clickObject(forger->button->object()),
                       wait(0.2)};
        // Closes the forger's panel; a scene without "Floor" gets the offer without this step.
        if (engine::SceneObject* floor = scene.find("Floor")) offer.steps.push_back(tapWorld(*floor));
        engine::Ref<game::ForgerManager> ref(forger);
        offer.bought = [ref, level] { return ref && ref->GetCurrentLevel() > level; };
        out.push_back(std::move(offer));
    }
}

void GreedyPersona::offerUnlockables(engine::Scene& scene, double balance, std::vector<Offer>& out) const {
    for (game::unlockAble* area : scene.findAll<game::unlockAble>()) {
        if (area->Price > balance) continue;
        Offer offer;
        offer.price = area->Price;
        offer.what = "unlock " + area->object().name();
        offer.steps = {tapWorld(area->object())};
        engine::Ref<game::unlockAble> ref(area);
        // A bought area disappears, so here the missing object is the sign of success, the reverse
        // of the other checks.
        offer.bought = [ref] { return !ref.exists(); };
        out.push_back(std::move(offer));
    }
}

} // namespace smithyard
