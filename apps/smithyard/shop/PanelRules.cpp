/*
 * Keeps a list of panels and, after each step, closes, rearranges and fills them in a fixed order.
 * The Shop and counter panels are gathered once, when the shop has started, while forge panels
 * join as their forges appear. Each panel's wasOpen flag carries its state from one step to the
 * next, which is how a panel just opened is told from one left open. Texts, positions and active
 * flags are written only where they need to change.
 */
#include "apps/smithyard/shop/PanelRules.h"

#include "apps/smithyard/shop/ShopParts.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/UpdateManager.h"
#include "game/shopfloor/CounterManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace smithyard {

namespace {
bool isWithin(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    // The walk starts at the object itself, so a press on the panel's own background counts as
    // within it.
    for (const engine::Node* n = &object.node(); n; n = n->parent())
        if (&n->object() == &ancestor) return true;
    return false;
}
} // namespace

const game::ForgerManager* PanelRules::findForge(const engine::SceneObject& panel) const {
    // A forge that no longer exists is skipped. Null also answers for a panel that belongs to no
    // forge, such as the counter's.
    for (const auto& [forge, ui] : forges_)
        if (forge && ui == &panel) return forge.get();
    return nullptr;
}

void PanelRules::findPanels() {
    // Set once, because the row places must be read before closeUpOffers starts to move the
    // offers.
    found_ = true;
    if (game::UpdateManager* shop = ShopParts::shopPanel()) {
        shopPanel_.reset(&shop->object());
        panels_.push_back({shopPanel_, true, false});
        for (const auto& item : shop->items)
            if (item && item->getComponent<engine::UiRect>()) {
                offers_.push_back(item);
                offerPlaces_.push_back(item->getComponent<engine::UiRect>()->position);
            }
        // Sorted by height so that place 0 is the top row, whatever order the items are listed in;
        // the offers themselves keep their list order.
        std::sort(offerPlaces_.begin(), offerPlaces_.end(),
                  [](engine::Vec2 a, engine::Vec2 b) { return a.y < b.y; });
        if (engine::Node* note = shop->node().find("AllHired")) allHired_.reset(&note->object());
    }
    if (auto* counters = game::CounterManager::instance.get(); counters && counters->upgradeUI)
        panels_.push_back({engine::Ref<engine::SceneObject>(&counters->upgradeUI->object()), true, false});
}

// Forges come with areas (the foundry, the gallery): each is taken in once it is first on the floor.
void PanelRules::findNewForges(engine::Scene& scene) {
    scene.findAll<game::ForgerManager>(forgesNow_);
    for (game::ForgerManager* forge : forgesNow_) {
        // A forge without a panel is looked at again at the next step; one whose panel is already
        // paired is not added twice.
        if (!forge->UpgradeUi || findForge(*forge->UpgradeUi)) continue;
        panels_.push_back({forge->UpgradeUi, false, false});
        forges_.emplace_back(engine::Ref<game::ForgerManager>(forge), forge->UpgradeUi);
    }
}

void PanelRules::afterStep(engine::Scene& scene) {
    if (!found_) {
        // found_ stays false here, so the search is tried again at the next step.
        if (!game::CounterManager::instance) return; // the shop has not started yet
        findPanels();
    }
    findNewForges(scene);
    // Must run before keepOneOpen, which overwrites the wasOpen flags this relies on. Offers and
    // effect lines come last, so they are filled only on panels that remain open.
    closeOnOutsidePress(scene);
    keepOneOpen();
    closeUpOffers();
    showEffects();
}

// A forge whose level shows on a sign in the world leaves its panel's "Level" empty: the panel says it too.
void PanelRules::showLevel(const engine::SceneObject& panel, const game::ForgerManager& forge) {
    engine::Node* line = panel.node().find("Level");
    auto* text = line ? line->object().getComponent<engine::Text>() : nullptr;
    // When the forge's own level text is this very line, the forge fills it and it is left alone.
    if (!text || forge.lvltext == text) return;
    const std::string level = std::to_string(forge.currentLevel);
    if (text->text != level) text->text = level;
}

bool PanelRules::anyOpen() const {
    return std::any_of(panels_.begin(), panels_.end(),
                       [](const Panel& p) { return p.object && p.object->activeInHierarchy(); });
}

std::string PanelRules::multiplierText(float value) {
    std::string text = fmt::format("{:.2f}", value);
    // 1.50 becomes 1.5, and 2.00 becomes "2." and then 2. The two decimals guarantee a point where
    // the stripping stops, so 10.00 gives 10 and not 1.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return "\u00d7" + text;
}

void PanelRules::showEffects() {
    auto* counters = game::CounterManager::instance.get();
    if (!counters) return;
    const auto& table = counters->cashCounterUpgrades;
    // The next value is asked for only below the top of the table. A step from 1.5 to 2 reads
    // "Coins ×1.5 → ×2".
    const std::string effect = table.IsMax() ? "Coins " + multiplierText(table.CurrentValue()) + ", the top"
                                             : "Coins " + multiplierText(table.CurrentValue()) + " \u2192 " +
                                                   multiplierText(table.GetNextMultiplierValue());
    for (const Panel& p : panels_) {
        if (!p.object || !p.object->activeInHierarchy() || p.object == shopPanel_) continue;
        engine::Node* line = p.object->node().find("Effect");
        auto* text = line ? line->object().getComponent<engine::Text>() : nullptr;
        if (!text) continue;
        const auto* forge = findForge(*p.object);
        // Forge and counter panels share the text from the counter table; only a forge at its
        // maximum has its own wording.
        const std::string wanted = forge && forge->isMaxed ? "Top level" : effect;
        if (text->text != wanted) text->text = wanted;
        if (forge) showLevel(*p.object, *forge);
    }
}

// The panel that opened this step wins; of several left open from before, the last in the list stays.
void PanelRules::keepOneOpen() {
    Panel* keep = nullptr;
    int open = 0;
    for (Panel& p : panels_) {
        if (!p.object || !p.object->activeInHierarchy()) continue;
        ++open;
        // A panel open from before is replaced by any later candidate, but a newly opened one only
        // by another newly opened one. With A and C left open and B just opened between them in
        // the list, B stays.
        if (!p.wasOpen || !keep || keep->wasOpen) keep = &p;
    }
    for (Panel& p : panels_) {
        if (!p.object) continue;
        if (open > 1 && &p != keep && p.object->activeInHierarchy()) p.object->setActive(false);
        // Read after the closing above, so a panel shut here counts as newly opened the next time
        // it shows.
        p.wasOpen = p.object->activeInHierarchy();
    }
}

void PanelRules::closeOnOutsidePress(engine::Scene& scene) {
    const engine::Input& input = scene.input();
    if (!input.pressedThisFrame()) return;
    const auto hits = scene.ui().hitTest(input.pointer());
    for (Panel& p : panels_) {
        // A panel that the same tap opened (a press and its release in one step) stays.
        if (!p.closesOnOutsidePress || !p.wasOpen || !p.object || !p.object->activeInHierarchy()) continue;
        // Only the first hit decides, and a press that hits nothing counts as outside.
        const bool inside = !hits.empty() && isWithin(*hits.front(), *p.object);
        if (!inside) p.object->setActive(false);
    }
}

void PanelRules::closeUpOffers() {
    if (!shopPanel_ || !shopPanel_->activeInHierarchy()) return;
    // Counts the offers still shown, not their index. With places at y 300, 500 and 700 and the
    // first offer gone, the second moves to 300 and the third to 500.
    size_t row = 0;
    for (const auto& offer : offers_) {
        if (!offer || !offer->activeSelf()) continue;
        auto* rect = offer->getComponent<engine::UiRect>();
        if (row < offerPlaces_.size() && rect->position != offerPlaces_[row])
            rect->position = offerPlaces_[row];
        ++row;
    }
    // No row filled means no offer is left, so the note shows; it hides again if an offer comes
    // back.
    if (allHired_ && allHired_->activeSelf() != (row == 0)) allHired_->setActive(row == 0);
}

} // namespace smithyard
