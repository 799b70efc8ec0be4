#include "game/GameTypes.h"

namespace game {

void registerEffectsTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
