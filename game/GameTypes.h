#pragma once
// Every component type of the game, for content to name.
#include "engine/core/ComponentRegistry.h"

namespace game {

void registerGameTypes(engine::ComponentRegistry& registry);

// The runtime's own types and the game's together.
engine::ComponentRegistry gameRegistry();

} // namespace game
