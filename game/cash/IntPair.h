#pragma once
// Two whole numbers, x and y: a range with x included and y excluded where a range is meant.
// Content writes it as {"x": 10, "y": 20}.
#include "engine/core/Reflect.h"

namespace game {

struct IntPair {
    int x = 0;
    int y = 0;
    static void reflect(engine::Reflect<IntPair>& r);
    friend bool operator==(const IntPair&, const IntPair&) = default;
};

} // namespace game
