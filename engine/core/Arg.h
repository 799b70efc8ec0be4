#pragma once
// The optional argument of an action bound by name (scene events, UI clicks, animation events).
#include "engine/core/Ref.h"

#include <string>
#include <variant>

namespace engine {

class SceneObject;

using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

} // namespace engine
