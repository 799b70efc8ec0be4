/*
 * Binds an upgrade row's fields by name; cost may not be negative, value is unbounded.
 */
#include "game/economy/UpgradeItem.h"

namespace game {

void UpgradeItem::reflect(engine::Reflect<UpgradeItem>& r) {
    r.field("cost", &UpgradeItem::cost)
        .bounded(engine::NumberBounds::notNegative())
        .field("value", &UpgradeItem::value);
}

} // namespace game
