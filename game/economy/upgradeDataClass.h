#pragma once
// A row of a price list set on a scene object. Forger stations charge `value` coins for the level-up
// from that row's level; `name` and `lvl` are only labels for whoever edits the content.
#include "engine/core/Reflect.h"

#include <string>

namespace game {

struct upgradeDataClass {
    std::string name;
    int lvl = 0;
    int value = 0;

    static void reflect(engine::Reflect<upgradeDataClass>& r);
};

} // namespace game
