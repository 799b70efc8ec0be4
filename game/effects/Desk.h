#pragma once
// Marks a desk of the shop for content to find; it has no fields and does nothing.
#include "engine/core/Reflect.h"

namespace game {

class Desk : public engine::Component {
    ENGINE_COMPONENT(Desk)
};

} // namespace game
