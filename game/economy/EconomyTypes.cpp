#include "game/GameTypes.h"

namespace game {

void registerEconomyTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
