#include "game/economy/Slot.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Slot)

void Slot::reflect(engine::Reflect<Slot>& r) {
    r.field("id", &Slot::id)
        .field("OnComplete", &Slot::OnComplete)
        .field("btn", &Slot::btn)
        .field("price", &Slot::price)
        .field("btnPrice", &Slot::btnPrice)
        .field("unlockedColor", &Slot::unlockedColor)
        .field("lockedColor", &Slot::lockedColor)
        .field("updated", &Slot::updated)
        .method("checkBtnStatus", &Slot::checkBtnStatus)
        .method("Purchase", &Slot::Purchase);
}

void Slot::onEnable() {}
void Slot::checkBtnStatus() {}
bool Slot::checkUpdate() const { return false; }
void Slot::Purchase() {}
std::string Slot::PriceLabel(int price) { return std::to_string(price); }
void Slot::findButton() {}
void Slot::bindPurchaseOnce() {}

} // namespace game
