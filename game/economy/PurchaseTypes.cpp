#include "game/GameTypes.h"

namespace game {

void registerPurchaseTypes(engine::ComponentRegistry& registry) { (void)registry; }

} // namespace game
