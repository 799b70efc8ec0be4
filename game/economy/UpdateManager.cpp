/*
 * Runs the purchase panel against the scene's store. On start it grows the panel in, loads the
 * hire totals and hides offers already bought; after that, each update switches the icon by what
 * the balance covers. A Slot being bought reports its id through SetPurchasefromSlot, while the
 * hire methods raise a stored total and drop a crate that carries the hire. The ids handed out at
 * start are also the store keys, so saving and restoring both rest on the order of items.
 */
#include "game/economy/UpdateManager.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/economy/BoxCrate.h"
#include "game/economy/Slot.h"
#include "game/frame/GameManager.h"
#include "game/frame/PrefKeys.h"
#include "game/shopfloor/CounterManager.h"

namespace game {

namespace {
constexpr float kScaleInSeconds = 0.2f;
const engine::Vec3 kClerkCrateAt{0.0f, 0.0f, 0.0f};
const engine::Vec3 kCashTakerCrateAt{0.0f, 0.0f, -2.0f};
} // namespace

ENGINE_DEFINE_COMPONENT(UpdateManager)

void UpdateManager::reflect(engine::Reflect<UpdateManager>& r) {
    r.field("items", &UpdateManager::items)
        .field("updateicon", &UpdateManager::updateicon)
        .method("SetPurchasefromSlot", &UpdateManager::SetPurchasefromSlot)
        .method("InstantiateClerk", &UpdateManager::InstantiateClerk)
        .method("InstantiateCashTaker", &UpdateManager::InstantiateCashTaker)
        .method("AddMoreCustomer", &UpdateManager::AddMoreCustomer);
}

void UpdateManager::onStart() {
    scaleIn();
    loadHireTotals();
    restoreBoughtSlots();
}

void UpdateManager::scaleIn() {
    // Read before the scale is zeroed, because this is the size the tween grows back to.
    OgScale = node().localScale();
    node().setLocalScale(engine::Vec3(0.0f));
    scene().tweens().scaleLocal(node(), OgScale, kScaleInSeconds, engine::Ease::InOutCubic);
}

void UpdateManager::loadHireTotals() {
    // Each hire of this run counts on from what earlier runs stored.
    totalUnlcokedClerks = PrefKeys::readUnlockedClerks(scene().store());
    totalUnlockCashTakers = PrefKeys::readUnlockedCashTakers(scene().store());
}

// The position in items replaces any id the content gave the slot, so reordering items would hide
// the wrong offers for existing saves. Empty entries are skipped but still count: in a list of A,
// empty, B, the last slot gets id 2.
void UpdateManager::restoreBoughtSlots() {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        const int index = static_cast<int>(i);
        if (auto* slot = items[i]->getComponent<Slot>()) slot->id = index;
        if (PrefKeys::isSlotBought(scene().store(), index)) items[i]->setActive(false);
    }
}

void UpdateManager::onUpdate() {
    if (updateicon) updateicon->setActive(anyOfferAffordable());
}

bool UpdateManager::anyOfferAffordable() const {
    for (const auto& item : items) {
        // Bought offers drop out here, since both Slot::Purchase and restoreBoughtSlots deactivate
        // the object.
        if (!item || !item->activeSelf()) continue;
        const auto* slot = item->getComponent<Slot>();
        if (slot && slot->checkUpdate()) return true;
    }
    return false;
}

void UpdateManager::SetPurchasefromSlot(int id) {
    PrefKeys::markSlotBought(scene().store(), id);
}

void UpdateManager::InstantiateClerk() {
    // Counted the moment it is bought: a crate left unopened still brings the clerk back at the next start.
    ++totalUnlcokedClerks;
    PrefKeys::writeUnlockedClerks(scene().store(), totalUnlcokedClerks);
    if (GameManager::instance) dropCrate(kClerkCrateAt, GameManager::instance->Clerk);
}

void UpdateManager::InstantiateCashTaker() {
    ++totalUnlockCashTakers;
    PrefKeys::writeUnlockedCashTakers(scene().store(), totalUnlockCashTakers);
    if (GameManager::instance) dropCrate(kCashTakerCrateAt, GameManager::instance->Helper);
}

// Callers test GameManager::instance first, as it is dereferenced here unchecked. With no crate
// template nothing appears, but the hire's total is already stored by then.
void UpdateManager::dropCrate(engine::Vec3 at, const engine::Ref<engine::SceneObject>& hire) {
    const auto& crateTemplate = GameManager::instance->crate;
    if (!crateTemplate) return;
    engine::SceneObject& crate = scene().spawn(*crateTemplate, at, engine::identityRotation());
    if (auto* box = crate.getComponent<BoxCrate>()) box->willSpawn = hire;
}

void UpdateManager::AddMoreCustomer() {
    if (CounterManager::instance) CounterManager::instance->SpawnOneCustomerMore();
}

} // namespace game
