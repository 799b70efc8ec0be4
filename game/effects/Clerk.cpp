#include "game/effects/Clerk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Clerk)

} // namespace game
