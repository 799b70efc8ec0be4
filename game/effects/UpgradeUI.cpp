#include "game/effects/UpgradeUI.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UpgradeUI)

} // namespace game
