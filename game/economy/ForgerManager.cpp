/*
 * Runs a station that is levelled up for coins. onStart binds the buy button, creates the marker,
 * loads the stored level and shows the objects that level has reached. From then on onUpdate
 * derives the labels, the button and the marker from currentLevel and the bank's balance.
 * UnlockForger pays through the bank's Currency, which calls back to raise and store the level,
 * and revealUnlockOfLevel then brings out the object tied to it.
 */
#include "game/economy/ForgerManager.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/util/NumberFormat.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "game/frame/GameManager.h"
#include "game/frame/Item.h"
#include "game/frame/PrefKeys.h"
#include "game/shopfloor/CounterManager.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace {
constexpr const char* kHoverTag = "Hover";
const engine::Vec3 kMarkerOffset{3.0f, 0.0f, -4.5f};
constexpr std::string_view kMaxedText = "Maxed";
// The price and level labels both pass an int, so the cast drops no fraction.
std::string integerText(double value) {
    return std::to_string(static_cast<int>(value));
}
} // namespace

ENGINE_DEFINE_COMPONENT(ForgerManager)

void ForgerManager::reflect(engine::Reflect<ForgerManager>& r) {
    // The marker, its button and the flags isMaxed and onClickedHere are not listed, because the
    // station sets them itself while running.
    r.field("currentLevel", &ForgerManager::currentLevel)
        .field("forgerUnlockAt", &ForgerManager::forgerUnlockAt)
        .field("Pricing", &ForgerManager::Pricing)
        .field("pricetxt", &ForgerManager::pricetxt)
        .field("lvltext", &ForgerManager::lvltext)
        .field("IncomeText", &ForgerManager::IncomeText)
        .field("button", &ForgerManager::button)
        .field("UpgradeUi", &ForgerManager::UpgradeUi)
        .field("UpgradeiconMarker", &ForgerManager::UpgradeiconMarker)
        .field("secondObject", &ForgerManager::secondObject)
        .field("BoxCrate", &ForgerManager::BoxCrate)
        .field("OnUpdateEvent", &ForgerManager::OnUpdateEvent)
        .field("item", &ForgerManager::item)
        .field("keyid", &ForgerManager::keyid)
        .method("UnlockForger", &ForgerManager::UnlockForger)
        .method("ToggleUpgradePanel", &ForgerManager::ToggleUpgradePanel);
}

// ---- first activation ------------------------------------------------------------------------------------

void ForgerManager::onStart() {
    if (button) {
        // The listener keeps a Ref and tests it, so a click that comes after the station is gone
        // does nothing.
        button->onClick.addListener([self = engine::Ref<ForgerManager>(this)] {
            if (self) self->UnlockForger();
        });
    }
    createMarker();
    dropOpeningCrateIfNew();
    // showReachedObjects compares each row with currentLevel, so the level has to be loaded before
    // it.
    loadLevel();
    showReachedObjects();
}

void ForgerManager::createMarker() {
    engine::SceneObject* hover = scene().findWithTag(kHoverTag);
    if (!UpgradeiconMarker || !hover) return;
    engine::SceneObject& marker = scene().spawn(*UpgradeiconMarker, hover->node());
    marker.setName(marker.name() + ": " + object().name());
    marker.setActive(false);
    UpgradeAvailbaleMarker.reset(&marker);
    // The marker has just been made inactive, so the search must include inactive children to find
    // its button.
    updatebtnui.reset(marker.getComponentInChildren<engine::Button>(true));
    if (updatebtnui) {
        updatebtnui->onClick.addListener([self = engine::Ref<ForgerManager>(this)] {
            if (self) self->ToggleUpgradePanel();
        });
    }
}

void ForgerManager::dropOpeningCrateIfNew() {
    // A station never levelled waits behind a crate standing at its first object.
    if (PrefKeys::hasForgerLevel(scene().store(), keyid) || forgerUnlockAt.empty()) return;
    const engine::Ref<engine::SceneObject> first = forgerUnlockAt.front().obj;
    if (!first) return;
    if (game::BoxCrate* crate = dropCrateAt(*first)) {
        crate->Callback = [first] {
            if (first) first->setActive(true);
        };
    }
}

void ForgerManager::loadLevel() {
    // The station only ever writes levels inside its price list; anything else is brought back into it.
    const int stored = PrefKeys::readForgerLevel(scene().store(), keyid);
    // With four prices the levels run from 0 to 3: a stored 7 becomes 3 and a stored -1 becomes 0.
    currentLevel = std::clamp(stored, 0, maxLevel());
}

void ForgerManager::showReachedObjects() {
    // The rows need not be sorted by level, except that secondObject follows whichever row is
    // last. With rows at 1, 3 and 5 and a level of 3, two objects are shown, the event is raised
    // twice and secondObject is left alone.
    for (size_t i = 0; i < forgerUnlockAt.size(); ++i) {
        const ItemUnlockData& entry = forgerUnlockAt[i];
        if (entry.index > currentLevel) continue;
        if (entry.obj) entry.obj->setActive(true);
        OnUpdateEvent.invoke();
        if (i + 1 == forgerUnlockAt.size() && secondObject) secondObject->setActive(true);
    }
}

// Inside this class the plain name BoxCrate means the template member, so the component type is
// written game::BoxCrate. The result is null without a template or when the spawned object lacks
// that component, and callers must test it.
game::BoxCrate* ForgerManager::dropCrateAt(const engine::SceneObject& at) {
    if (!BoxCrate) return nullptr;
    engine::SceneObject& crate = scene().spawn(*BoxCrate, at.node().position(), engine::identityRotation());
    return crate.getComponent<game::BoxCrate>();
}

// ---- every frame -----------------------------------------------------------------------------------------

// Every station runs this every frame: each reference is checked for life once, not at every use.
void ForgerManager::onUpdate() {
    if (scene().shown()) {
        // refreshPrice sets isMaxed after this test, so in a shown scene the frame that finds the
        // top level still brings the income up to date.
        if (!isMaxed) refreshIncome();
        refreshPrice();
        if (engine::Text* level = lvltext.get()) level->showNumber(currentLevel, integerText);
    } else if (currentLevel >= maxLevel()) {
        isMaxed = true; // what refreshing the price would find, without the labels nobody reads
    }
    const bool affordable = canTransact();
    if (engine::Button* buy = button.get()) buy->interactable = affordable;
    engine::SceneObject* marker = UpgradeAvailbaleMarker.get();
    if (marker) marker->setActive(affordable);
    placeMarker(marker);
    closePanelOnOutsideTap();
    // Cleared only after closePanelOnOutsideTap has read it, so a toggle made earlier in this
    // frame still keeps the panel open.
    if (scene().input().releasedThisFrame()) onClickedHere = false;
}

// Only a shown marker is placed: one that appears this frame is placed in the same frame.
void ForgerManager::placeMarker(engine::SceneObject* marker) {
    if (!marker || !marker->activeInHierarchy()) return;
    engine::Camera* camera = scene().mainCamera();
    auto* rect = marker->getComponent<engine::UiRect>();
    if (!camera || !rect) return;
    // The station's world position is converted anew each time, so the marker stays with it when
    // the camera moves.
    const engine::Vec3 screen = camera->worldToScreen(node().position() + kMarkerOffset);
    rect->setScreenPosition({screen.x, screen.y});
}

void ForgerManager::refreshIncome() {
    engine::Text* income = IncomeText.get();
    const Item* sold = item.get();
    const CounterManager* counters = CounterManager::instance.get();
    if (!income || !sold || !counters) return;
    const double value = static_cast<double>(counters->getCoinMultiplier()) * sold->itemprice;
    income->showNumber(value, [](double v) { return engine::NumberFormat::formatN0(v); });
}

void ForgerManager::refreshPrice() {
    engine::Text* price = pricetxt.get();
    if (currentLevel < maxLevel()) {
        if (price) price->showNumber(GetCurrentPrice(), integerText);
    } else {
        if (price) price->show(kMaxedText);
        // Set even without a price label, since ToggleUpgradePanel and the income refresh depend
        // on it.
        isMaxed = true;
    }
}

void ForgerManager::closePanelOnOutsideTap() {
    // A press that has just toggled the panel, or one over a UI element, must not close it.
    if (!scene().input().pressedThisFrame() || onClickedHere) return;
    if (!GameManager::instance || GameManager::instance->IsPointerOverUIElement()) return;
    if (UpgradeUi) UpgradeUi->setActive(false);
}

// ---- buying ----------------------------------------------------------------------------------------------

int ForgerManager::maxLevel() const {
    // The size is cast before subtracting, because an unsigned zero minus one would wrap. Prices
    // of 100, 250 and 600 give a top level of 2, and an empty list gives 0.
    return std::max(0, static_cast<int>(Pricing.size()) - 1);
}

int ForgerManager::GetCurrentLevel() const {
    return currentLevel;
}

int ForgerManager::GetCurrentPrice() const {
    // The entry at the current level is the cost of leaving it: with 100, 250 and 600, going from
    // level 1 to 2 costs 250. A level outside the list costs 0.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(Pricing.size())) return 0;
    return Pricing[static_cast<size_t>(currentLevel)].value;
}

bool ForgerManager::canTransact() const {
    const BankManager* bank = BankManager::instance.get();
    // The top level is ruled out first, or its last entry, or the 0 of an empty list, could pass
    // as affordable.
    if (currentLevel >= maxLevel() || !bank) return false;
    return bank->GetCurrentCoins() >= static_cast<double>(GetCurrentPrice());
}

void ForgerManager::UnlockForger() {
    // The last entry only marks the top level: it is never charged, and there is no level above it.
    if (currentLevel >= maxLevel() || !BankManager::instance) return;
    // The level and the counter row it moves are written inside the payment: both reach the disk with it.
    const bool paid =
        BankManager::instance->currency.SubtractCoin(static_cast<double>(GetCurrentPrice()), [this] {
            // Runs only if the balance covers the price, which was read before the level rises.
            // The level goes up first so that the new one is stored. With prices 100, 250 and 600,
            // level 0 and 300 coins, this leaves level 1 and 200 coins.
            ++currentLevel;
            PrefKeys::writeForgerLevel(scene().store(), keyid, currentLevel);
            if (CounterManager::instance) CounterManager::instance->IncrementCounterValues();
        });
    if (paid) revealUnlockOfLevel(currentLevel);
}

void ForgerManager::revealUnlockOfLevel(int level) {
    const auto entry = std::find_if(forgerUnlockAt.begin(), forgerUnlockAt.end(),
                                    [level](const ItemUnlockData& e) { return e.index == level; });
    // A level without a row of its own is still bought; it just reveals nothing.
    if (entry == forgerUnlockAt.end()) return;
    const engine::Ref<engine::SceneObject> revealed = entry->obj;
    if (revealed && !revealed->activeInHierarchy()) {
        if (game::BoxCrate* crate = dropCrateAt(*revealed)) {
            // The crate may be opened much later, so both references are tested again then. The
            // event waits for the opening too.
            crate->Callback = [self = engine::Ref<ForgerManager>(this), revealed] {
                if (revealed) revealed->setActive(true);
                if (self) self->OnUpdateEvent.invoke();
            };
        }
    }
    // Shown as soon as the last row's level is bought, without waiting for its crate to be opened.
    if (entry + 1 == forgerUnlockAt.end() && secondObject) secondObject->setActive(true);
}

// ---- the panel -------------------------------------------------------------------------------------------

void ForgerManager::onTap() {
    ToggleUpgradePanel();
}

void ForgerManager::ToggleUpgradePanel() {
    if (isMaxed) return;
    // Marks this press as the station's own, so closePanelOnOutsideTap does not undo the toggle;
    // onUpdate clears it on release.
    onClickedHere = true;
    if (UpgradeUi) UpgradeUi->setActive(!UpgradeUi->activeInHierarchy());
}

} // namespace game
