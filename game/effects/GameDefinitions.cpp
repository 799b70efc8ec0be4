/*
 * Defines the GameDefinitions component for the engine, adding no behaviour here.
 */
#include "game/effects/GameDefinitions.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GameDefinitions)

} // namespace game
