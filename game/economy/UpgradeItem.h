#pragma once
// One row of an upgrade table: the price of reaching it from the row before, and what it grants
// (for the counter table, the coin multiplier). The first row's cost is never charged.
#include "engine/core/Reflect.h"

namespace game {

struct UpgradeItem {
    float cost = 0;
    float value = 0;

    static void reflect(engine::Reflect<UpgradeItem>& r);
};

} // namespace game
