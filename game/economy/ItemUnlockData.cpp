/*
 * Exposes the unlock row's two fields to reflection under their own names.
 */
#include "game/economy/ItemUnlockData.h"

namespace game {

void ItemUnlockData::reflect(engine::Reflect<ItemUnlockData>& r) {
    r.field("index", &ItemUnlockData::index).field("obj", &ItemUnlockData::obj);
}

} // namespace game
