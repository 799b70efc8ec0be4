#include "game/GameTypes.h"

namespace game {

void registerCashTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
