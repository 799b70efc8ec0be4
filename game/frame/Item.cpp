/*
 * Reflects an item's kind and price, with a not-negative bound on the price.
 */
#include "game/frame/Item.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Item)

void Item::reflect(engine::Reflect<Item>& r) {
    r.field("itemid", &Item::itemid)
        .field("itemprice", &Item::itemprice)
        .bounded(engine::NumberBounds::notNegative());
}

} // namespace game
