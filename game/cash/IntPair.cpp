/*
 * Registers both numbers with reflection under the keys content writes.
 */
#include "game/cash/IntPair.h"

namespace game {

void IntPair::reflect(engine::Reflect<IntPair>& r) {
    r.field("x", &IntPair::x).field("y", &IntPair::y);
}

} // namespace game
