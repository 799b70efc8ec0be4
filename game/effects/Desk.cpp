#include "game/effects/Desk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Desk)

} // namespace game
