/*
 * Turns the present state of the shop into a hint: a screen point for the hand and, after a quiet
 * spell without a clerk, a line of text. Between calls it keeps only the last balance and the time
 * it last rose; the rest is read from the scene on each call. The hand and the notice use the same
 * lookups for the crate and the offer, so they agree on the step. Both rely on the singletons that
 * look() checks first.
 */
#include "apps/smithyard/shop/FirstSteps.h"

#include "apps/smithyard/shop/ScreenPlace.h"
#include "apps/smithyard/shop/ShopParts.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/shopfloor/CounterManager.h"
#include "game/workshop/NPCAIclerk.h"

namespace smithyard {

namespace {
// Where the hand's finger goes on an element: the top edge, right of the middle, clear of its label.
engine::Vec2 pointOn(const engine::SceneObject& element) {
    // An element of 200 by 100 centred at (540, 900) gives (596, 862): 56 to the right, and 12
    // below its top edge at 850. Without a UiRect the size counts as zero and the point is 12
    // below the centre.
    const engine::Vec2 centre = ScreenPlace::ofElement(element);
    const auto* rect = element.getComponent<engine::UiRect>();
    const engine::Vec2 size = rect ? rect->size : engine::Vec2(0.0f);
    return {centre.x + size.x * 0.28f, centre.y - size.y * 0.5f + 12.0f};
}

// The button an icon sits on: the notice dots of the Shop and Upgrade buttons are their children.
const engine::SceneObject* buttonOfIcon(const engine::SceneObject* icon) {
    return icon && icon->node().parent() ? &icon->node().parent()->object() : nullptr;
}

const game::BoxCrate* waitingHire(const engine::Scene& scene) {
    for (const game::BoxCrate* crate : scene.findAll<game::BoxCrate>())
        if (!crate->opened() && crate->willSpawn && crate->object().activeInHierarchy()) return crate;
    return nullptr;
}

const game::UpdateManager* shopPanel(const engine::Scene&) {
    return ShopParts::shopPanel();
}

// The first offer still on the panel, when it hires a clerk and the balance covers it.
const game::Slot* firstClerkOffer(const game::UpdateManager& panel) {
    for (const auto& item : panel.items) {
        // Offers that are gone or switched off are passed over, so the next one in the list counts
        // as the first.
        if (!item || !item->activeSelf()) continue;
        const auto* slot = item->getComponent<game::Slot>();
        const bool hiresClerk = slot && !slot->OnComplete.actions().empty() &&
                                slot->OnComplete.actions().front().method == "InstantiateClerk";
        // Returns on the first offer left, whatever it is: a clerk further down the list is not
        // pointed at while another offer stands before it.
        return hiresClerk && slot->checkUpdate() ? slot : nullptr;
    }
    return nullptr;
}
} // namespace

Guidance FirstSteps::look(const engine::Scene& scene) {
    Guidance g;
    // Until both managers exist the guidance is empty and the quiet clock is left untouched.
    if (!game::BankManager::instance || !game::CounterManager::instance) return g;
    const double balance = game::BankManager::instance->GetCurrentCoins();
    // The first look starts the clock, and after that only a rise restarts it. Going from 100 to
    // 40 is spending and does not count, but 40 becomes the new base, so 45 afterwards is an
    // earning.
    if (!lastBalance_ || balance > *lastBalance_) lastEarning_ = scene.time();
    lastBalance_ = balance;
    const int clerks = static_cast<int>(scene.findAll<game::NPCAIclerk>().size());
    g.hand = nextStep(scene, clerks);
    // With the last earning at second 20, the notice can appear from second 35.
    if (clerks == 0 && scene.time() - lastEarning_ >= kQuietSeconds) g.notice = whatToDo(scene);
    return g;
}

std::optional<engine::Vec2> FirstSteps::nextStep(const engine::Scene& scene, int clerks) {
    const game::UpdateManager* panel = shopPanel(scene);
    game::CounterManager& counters = *game::CounterManager::instance;
    const bool upgradeOpen = counters.upgradeUI && counters.upgradeUI->object().activeInHierarchy();
    for (const game::ForgerManager* forge : scene.findAll<game::ForgerManager>())
        if (forge->UpgradeUi && forge->UpgradeUi->activeInHierarchy())
            return std::nullopt; // not over a panel
    // Without a clerk, a crate that waits comes before the offer, so a clerk already bought is let
    // out before the hand asks for another.
    if (clerks == 0) {
        if (upgradeOpen) return std::nullopt;
        const bool shopOpen = panel && panel->object().activeInHierarchy();
        if (const game::BoxCrate* crate = waitingHire(scene)) {
            if (shopOpen) return std::nullopt; // the crate is under the panel: the hand waits for it to close
            return ScreenPlace::ofWorld(scene, crate->node().position() + engine::Vec3(0.0f, 1.4f, 0.0f));
        }
        if (!panel) return std::nullopt;
        if (const game::Slot* offer = firstClerkOffer(*panel)) {
            // The same offer gives two steps: the offer itself while the panel is open, and before
            // that the button that opens it, found through the panel's notice icon.
            if (shopOpen) return pointOn(offer->object());
            if (const auto* button = buttonOfIcon(panel->updateicon.get())) return pointOn(*button);
        }
        return std::nullopt;
    }
    // The first counter upgrade, once a clerk serves and it is affordable.
    if (panel && panel->object().activeInHierarchy()) return std::nullopt;
    const auto& table = counters.cashCounterUpgrades;
    // Only level 1 qualifies, so the hand drops this step as soon as the upgrade is bought.
    if (table.UpgradeLevel() != 1 || table.IsMax() || !counters.upgradeButton) return std::nullopt;
    const auto* next = table.GetNextUpgrade();
    // A cost equal to the balance counts as affordable.
    if (!next || next->cost > game::BankManager::instance->GetCurrentCoins()) return std::nullopt;
    if (upgradeOpen) return pointOn(counters.upgradeButton->object());
    if (const auto* button = buttonOfIcon(counters.UpdateIcon.get())) return pointOn(*button);
    return std::nullopt;
}

std::string FirstSteps::whatToDo(const engine::Scene& scene) {
    // The most specific advice goes first: a waiting crate, then an offer the balance covers, then
    // the general line when neither is there.
    if (waitingHire(scene)) return "Your clerk waits in the crate: tap it to let them out";
    const game::UpdateManager* panel = shopPanel(scene);
    if (panel && firstClerkOffer(*panel))
        return "No one serves the customers: open the Shop and hire a clerk";
    return "No one serves the customers: a clerk from the Shop would";
}

} // namespace smithyard
