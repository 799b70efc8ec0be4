#include "game/economy/unlockAble.h"

namespace game {

ENGINE_DEFINE_COMPONENT(unlockAble)

void unlockAble::reflect(engine::Reflect<unlockAble>& r) {
    r.field("Price", &unlockAble::Price)
        .field("UnlockingObject", &unlockAble::UnlockingObject)
        .field("updatePrefab", &unlockAble::updatePrefab)
        .field("pricetxt", &unlockAble::pricetxt)
        .method("TryUnlock", &unlockAble::TryUnlock)
        .method("Unlock", &unlockAble::Unlock);
}

void unlockAble::onStart() {}
void unlockAble::onUpdate() {}
void unlockAble::onTap() {}
void unlockAble::TryUnlock() {}
void unlockAble::Unlock() {}
std::string unlockAble::ConvertNumber(int num) { return std::to_string(num); }
void unlockAble::placeMarker() {}

} // namespace game
