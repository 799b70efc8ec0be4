#include "game/effects/GameEvent2.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GameEvent2)

} // namespace game
