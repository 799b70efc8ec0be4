/*
 * Sells a part of the shop through a placeholder object. At start it places a marker, writes the
 * price label and, if the store already knows this object's name, unlocks at once. A tap goes
 * through TryUnlock to the bank, whose payment callback runs Unlock, so a fresh purchase and a
 * restored one end in the same steps. The marker is shown only while the balance covers Price.
 */
#include "game/economy/unlockAble.h"

#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/util/Log.h"
#include "game/economy/BankManager.h"
#include "game/frame/PrefKeys.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
constexpr const char* kHoverTag = "Hover";
const engine::Vec3 kMarkerOffset{3.5f, 0.0f, 0.0f};

// The whole part of the price, toward zero; a price past the int range shows as the range's end.
int wholePrice(float price) {
    const double whole = std::trunc(static_cast<double>(price));
    // Written as a negated test so that NaN, which fails every comparison, returns here instead of
    // reaching the cast. A price of 1999.9 passes both limits and gives 1999.
    if (!(whole > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (whole >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}
} // namespace

ENGINE_DEFINE_COMPONENT(unlockAble)

void unlockAble::reflect(engine::Reflect<unlockAble>& r) {
    r.field("Price", &unlockAble::Price)
        .bounded(engine::NumberBounds::notNegative())
        .field("UnlockingObject", &unlockAble::UnlockingObject)
        .field("updatePrefab", &unlockAble::updatePrefab)
        .field("pricetxt", &unlockAble::pricetxt)
        .method("TryUnlock", &unlockAble::TryUnlock)
        .method("Unlock", &unlockAble::Unlock);
}

void unlockAble::onStart() {
    placeMarker();
    if (pricetxt) pricetxt->text = ConvertNumber(wholePrice(Price));
    // Comes last because Unlock destroys this object along with the marker that placeMarker has
    // just made.
    if (PrefKeys::isUnlocked(scene().store(), object().name())) Unlock();
}

void unlockAble::placeMarker() {
    engine::SceneObject* hover = scene().findWithTag(kHoverTag);
    if (!updatePrefab || !hover) return;
    engine::SceneObject& marker = scene().spawn(*updatePrefab, hover->node());
    updateIcon.reset(&marker);
    // Placed once: the placeholder does not move.
    engine::Camera* camera = scene().mainCamera();
    auto* rect = marker.getComponent<engine::UiRect>();
    if (!camera || !rect) return;
    const engine::Vec3 screen = camera->worldToScreen(node().position() + kMarkerOffset);
    rect->setScreenPosition({screen.x, screen.y});
}

void unlockAble::onUpdate() {
    if (!updateIcon) return;
    // Without a bank the marker stays hidden.
    const bool affordable = BankManager::instance && Price <= BankManager::instance->GetCurrentCoins();
    updateIcon->setActive(affordable);
}

void unlockAble::onTap() {
    TryUnlock();
}

void unlockAble::TryUnlock() {
    if (!BankManager::instance) return;
    // Unlocked inside the payment, so the key reaches the disk in the same save as the coins.
    BankManager::instance->currency.SubtractCoin(Price, [this] { Unlock(); });
}

void unlockAble::Unlock() {
    // The object's name is the key: renaming the object loses a saved unlock, and two placeholders
    // with one name share it.
    PrefKeys::markUnlocked(scene().store(), object().name());
    scene().log().write("done");
    if (UnlockingObject) UnlockingObject->setActive(true);
    if (updateIcon) scene().destroy(*updateIcon);
    scene().destroy(object());
}

// Integer division drops the remainder: 999 stays 999, 1999 becomes 1k and 1000000 becomes 1000k.
std::string unlockAble::ConvertNumber(int num) {
    if (num < 1000) return std::to_string(num);
    return std::to_string(num / 1000) + "k";
}

} // namespace game
