/*
 * Binds a price-list row's fields by name; only value, the coins charged, is barred from going
 * negative.
 */
#include "game/economy/upgradeDataClass.h"

namespace game {

void upgradeDataClass::reflect(engine::Reflect<upgradeDataClass>& r) {
    r.field("name", &upgradeDataClass::name)
        .field("lvl", &upgradeDataClass::lvl)
        .field("value", &upgradeDataClass::value)
        .bounded(engine::NumberBounds::notNegative());
}

} // namespace game
