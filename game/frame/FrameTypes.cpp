#include "game/GameTypes.h"

namespace game {

void registerFrameTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
