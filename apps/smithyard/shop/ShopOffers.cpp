/*
 * Reads the shop's current state and builds, for each purchase still open, an offer holding its
 * price, its name, its pointer steps and a test of success. A caller runs a step again and again
 * until it returns true, then goes on to the next, and asks the offer's test at the end. Nothing
 * is bought while offers are built. Steps and tests run later, so they hold references that can be
 * checked for an object that has since gone.
 */
#include "apps/smithyard/shop/ShopOffers.h"

#include "apps/smithyard/shop/ReadableName.h"
#include "apps/smithyard/shop/ScreenTap.h"
#include "engine/assembly/Scene.h"
#include "engine/ui/Button.h"
#include "game/economy/BankManager.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"
#include "game/shopfloor/CounterManager.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace smithyard {

// The point is looked up when the step runs, not when it is built, because the element may be
// hidden until an earlier step opens its panel. The step reports done even if there was nothing to
// press, so a sequence cannot stall here; whether the purchase worked is for the offer's test to
// tell.
ShopOffers::Step ShopOffers::clickObject(const engine::SceneObject& ui) {
    engine::Ref<engine::SceneObject> target(const_cast<engine::SceneObject&>(ui));
    return [target](engine::Scene& scene) {
        if (target)
            if (auto p = ScreenTap::uiPointOf(*target)) ScreenTap::at(scene, *p);
        return true;
    };
}

// The path is resolved now, while the offer is built. A path that finds nothing gives a step that
// does nothing and is done at once, so the steps after it still run.
ShopOffers::Step ShopOffers::click(engine::Scene& scene, const std::string& uiPath) {
    if (engine::SceneObject* ui = scene.find(uiPath)) return clickObject(*ui);
    return [](engine::Scene&) { return true; };
}

ShopOffers::Step ShopOffers::tapWorld(const engine::SceneObject& object) {
    engine::Ref<engine::SceneObject> target(const_cast<engine::SceneObject&>(object));
    return [target](engine::Scene& scene) {
        if (target)
            if (auto p = ScreenTap::pointOf(scene, *target)) ScreenTap::at(scene, *p);
        return true;
    };
}

ShopOffers::Step ShopOffers::wait(double seconds) {
    // Copies of a step share this deadline, since copying a std::function copies the pointer. A
    // negative value means the wait has not begun: the first call sets the deadline, so with 0.3
    // seconds first called at scene time 10 it is done from 10.3. Once passed it stays passed, so
    // a fresh wait needs a new step.
    auto until = std::make_shared<double>(-1);
    return [until, seconds](engine::Scene& scene) {
        if (*until < 0) *until = scene.time() + seconds;
        return scene.time() >= *until;
    };
}

double ShopOffers::balance() {
    const auto bank = game::BankManager::instance;
    return bank ? bank->GetCurrentCoins() : 0.0;
}

// No price exceeds infinity, so the limit leaves nothing out.
std::vector<ShopOffers::Offer> ShopOffers::all(engine::Scene& scene) {
    return upTo(scene, std::numeric_limits<double>::infinity());
}

std::vector<ShopOffers::Offer> ShopOffers::affordable(engine::Scene& scene) {
    return upTo(scene, balance());
}

std::vector<ShopOffers::Offer> ShopOffers::upTo(engine::Scene& scene, double most) {
    std::vector<Offer> out;
    // Without a bank there are no offers at all, even for a caller that asks for them regardless
    // of price.
    if (!game::BankManager::instance) return out;
    addSlots(scene, most, out);
    addCounterUpgrade(scene, most, out);
    addForges(scene, most, out);
    addExpansions(scene, most, out);
    return out;
}

// Empty when nothing is left to buy, which is different from a price of zero.
std::optional<double> ShopOffers::cheapestPrice(engine::Scene& scene) {
    std::optional<double> cheapest;
    for (const Offer& o : all(scene))
        if (!cheapest || o.price < *cheapest) cheapest = o.price;
    return cheapest;
}

// These names must be put together exactly as the add methods below put theirs, or an offer's name
// would not be found in this list. Levels count from 1, since an offer names the level it leads
// to.
std::vector<std::string> ShopOffers::everyName(engine::Scene& scene) {
    std::vector<std::string> names;
    if (engine::SceneObject* panel = scene.find("HUD/ShopPanel"))
        if (const auto* manager = panel->getComponent<game::UpdateManager>())
            for (const auto& item : manager->items)
                if (item && item->getComponent<game::Slot>())
                    names.push_back(ReadableName::words(item->name()));
    if (const auto manager = game::CounterManager::instance)
        for (size_t level = 1; level <= manager->cashCounterUpgrades.upgradeItems.size(); ++level)
            names.push_back("counter upgrade " + std::to_string(level));
    scene.forEach<game::ForgerManager>([&](game::ForgerManager& forge) {
        for (int level = 1; level <= forge.maxLevel(); ++level)
            names.push_back(ReadableName::words(forge.object().name()) + " level " + std::to_string(level));
    });
    scene.forEach<game::unlockAble>(
        [&](game::unlockAble& area) { names.push_back(ReadableName::words(area.object().name())); });
    return names;
}

void ShopOffers::addSlots(engine::Scene& scene, double most, std::vector<Offer>& out) {
    engine::SceneObject* panel = scene.find("HUD/ShopPanel");
    const game::UpdateManager* manager = panel ? panel->getComponent<game::UpdateManager>() : nullptr;
    if (!manager) return;
    for (const auto& item : manager->items) {
        game::Slot* slot = item ? item->getComponent<game::Slot>() : nullptr;
        // The item's own active flag is tested, not its parents', so a slot in a closed panel is
        // still offered. A price equal to the limit passes.
        if (!slot || slot->updated || !item->activeSelf() || slot->price > most) continue;
        Offer offer;
        offer.price = slot->price;
        offer.what = ReadableName::words(item->name());
        offer.steps = {click(scene, "HUD/ShopButton"), wait(0.3), clickObject(*item), wait(0.2),
                       click(scene, "HUD/ShopPanel/Close")};
        engine::Ref<game::Slot> bought(slot);
        // The reference is tested first: a slot that no longer exists counts as not bought.
        offer.bought = [bought] { return bought && bought->updated; };
        out.push_back(std::move(offer));
    }
}

void ShopOffers::addCounterUpgrade(engine::Scene& scene, double most, std::vector<Offer>& out) {
    const auto manager = game::CounterManager::instance;
    if (!manager || manager->cashCounterUpgrades.IsMax() || !manager->upgradeButton) return;
    const auto* next = manager->cashCounterUpgrades.GetNextUpgrade();
    if (!next || next->cost > most) return;
    Offer offer;
    offer.price = next->cost;
    // The level before the purchase is kept for both the name and the test: at level 2 the offer
    // is "counter upgrade 3", and it is bought once the level is above 2.
    const int level = manager->cashCounterUpgrades.UpgradeLevel();
    offer.what = "counter upgrade " + std::to_string(level + 1);
    engine::SceneObject* button = &manager->upgradeButton->object();
    offer.steps = {click(scene, "HUD/UpgradeButton"), wait(0.3), clickObject(*button), wait(0.2),
                   click(scene, "HUD/UpgradePanel/Close")};
    engine::Ref<game::CounterManager> ref = manager;
    offer.bought = [ref, level] { return ref && ref->cashCounterUpgrades.UpgradeLevel() > level; };
    out.push_back(std::move(offer));
}

// A forge at its top level, or one without a button to press, has no offer. Each offer covers one
// level only, so the next level needs a fresh call after the purchase.
void ShopOffers::addForges(engine::Scene& scene, double most, std::vector<Offer>& out) {
    scene.forEach<game::ForgerManager>([&](game::ForgerManager& f) {
        game::ForgerManager* forge = &f;
        if (forge->GetCurrentLevel() >= forge->maxLevel() || !forge->button ||
            forge->GetCurrentPrice() > most)
            return;
        Offer offer;
        offer.price = forge->GetCurrentPrice();
        const int level = forge->GetCurrentLevel();
        offer.what = ReadableName::words(forge->object().name()) + " level " + std::to_string(level + 1);
        offer.steps = {tapWorld(forge->object()), wait(0.3), clickObject(forge->button->object()), wait(0.2)};
        // The tap on the floor is added only if the scene has one; without it the sequence ends
        // after the last wait.
        if (engine::SceneObject* floor = scene.find("Floor")) offer.steps.push_back(tapWorld(*floor));
        engine::Ref<game::ForgerManager> ref(forge);
        offer.bought = [ref, level] { return ref && ref->GetCurrentLevel() > level; };
        out.push_back(std::move(offer));
    });
}

void ShopOffers::addExpansions(engine::Scene& scene, double most, std::vector<Offer>& out) {
    scene.forEach<game::unlockAble>([&](game::unlockAble& a) {
        game::unlockAble* area = &a;
        if (area->Price > most) return;
        Offer offer;
        offer.price = area->Price;
        offer.what = ReadableName::words(area->object().name());
        offer.steps = {tapWorld(area->object())};
        engine::Ref<game::unlockAble> ref(area);
        // Success is read from the area's disappearance, the opposite of the other tests, where a
        // missing object means not bought.
        offer.bought = [ref] { return !ref.exists(); };
        out.push_back(std::move(offer));
    });
}

} // namespace smithyard
