#pragma once
// Marks a member of staff for content to find; it has no fields and does nothing (the working clerk is
// NPCAIclerk).
#include "engine/core/Reflect.h"

namespace game {

class Clerk : public engine::Component {
    ENGINE_COMPONENT(Clerk)
};

} // namespace game
