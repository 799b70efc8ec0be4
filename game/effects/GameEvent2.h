#pragma once
// Marks a scene object for content to find by its kind; it has no fields and does nothing.
#include "engine/core/Reflect.h"

namespace game {

class GameEvent2 : public engine::Component {
    ENGINE_COMPONENT(GameEvent2)
};

} // namespace game
