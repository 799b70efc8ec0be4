#include "game/GameTypes.h"

namespace game {

void registerWorkshopTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
