#pragma once
// Marks the upgrade panel for content to find; it has no fields and does nothing.
#include "engine/core/Reflect.h"

namespace game {

class UpgradeUI : public engine::Component {
    ENGINE_COMPONENT(UpgradeUI)
};

} // namespace game
