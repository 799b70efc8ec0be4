#include "game/GameTypes.h"

namespace game {

void registerShopfloorTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
