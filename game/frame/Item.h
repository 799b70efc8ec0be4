#pragma once
// Item: carried by every sword and sword template. A customer pays its price times the shop's coin
// multiplier; `itemid` names the kind for whoever edits the content.
#include "engine/core/Reflect.h"

namespace game {

class Item : public engine::Component {
    ENGINE_COMPONENT(Item)
public:
    int itemid = 0;
    int itemprice = 0;

    int getItemPrice() const { return itemprice; }

    static void reflect(engine::Reflect<Item>& r);
};

} // namespace game
