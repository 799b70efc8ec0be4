#include "game/economy/Slot.h"

#include "engine/assembly/Scene.h"
#include "engine/ui/Image.h"
#include "game/economy/BankManager.h"
#include "game/economy/UpdateManager.h"
#include "game/economy/unlockAble.h"

namespace game {

namespace {
constexpr float kRefreshSeconds = 0.5f;
}

ENGINE_DEFINE_COMPONENT(Slot)

void Slot::reflect(engine::Reflect<Slot>& r) {
    r.field("id", &Slot::id)
        .field("OnComplete", &Slot::OnComplete)
        .field("btn", &Slot::btn)
        .field("price", &Slot::price)
        .bounded(engine::NumberBounds::notNegative())
        .field("btnPrice", &Slot::btnPrice)
        .field("unlockedColor", &Slot::unlockedColor)
        .field("lockedColor", &Slot::lockedColor)
        .field("updated", &Slot::updated)
        .method("checkBtnStatus", &Slot::checkBtnStatus)
        .method("Purchase", &Slot::Purchase);
}

void Slot::onEnable() {
    // Timed calls outlive a hidden object, so a slot shown again would otherwise refresh twice as often.
    cancelInvoke("checkBtnStatus");
    invokeRepeating("checkBtnStatus", 0.0f, kRefreshSeconds);
    findButton();
    if (btnPrice) btnPrice->text = PriceLabel(price);
    bindPurchaseOnce();
}

void Slot::findButton() {
    // Children are told they are active only after this object is, so inactive ones are searched too.
    btn.reset(object().getComponentInChildren<engine::Button>(true));
    btnPrice.reset();
    if (!btn) return;
    engine::Node& buttonNode = btn->node();
    if (buttonNode.childCount() < 2) return;
    btnPrice.reset(buttonNode.child(1)->object().getComponent<engine::Text>());
}

void Slot::bindPurchaseOnce() {
    if (purchaseBound_ || !btn) return;
    purchaseBound_ = true;
    btn->onClick.addListener([self = engine::Ref<Slot>(this)] {
        if (self) self->Purchase();
    });
}

std::string Slot::PriceLabel(int price) {
    return unlockAble::ConvertNumber(price);
}

bool Slot::checkUpdate() const {
    if (!BankManager::instance) return false;
    return BankManager::instance->GetCurrentCoins() >= static_cast<double>(price);
}

void Slot::checkBtnStatus() {
    if (!btn) return;
    const bool affordable = checkUpdate();
    if (engine::Image* image = btn->image()) image->color = affordable ? unlockedColor : lockedColor;
    btn->interactable = affordable;
}

void Slot::Purchase() {
    // The button may still be enabled for up to one refresh after the balance fell short.
    if (!checkUpdate()) return;
    if (auto* panel = object().getComponentInParent<UpdateManager>()) panel->SetPurchasefromSlot(id);
    object().setActive(false);
    // The hire is bound to OnComplete, not to the button: it runs only once the price is paid, and inside
    // the payment, so what it stores reaches the disk in the same save as the coins.
    BankManager::instance->currency.SubtractCoin(static_cast<double>(price), [this] {
        updated = true;
        OnComplete.invoke();
    });
}

} // namespace game
