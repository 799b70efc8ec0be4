#include "game/GameTypes.h"

namespace game {

void registerGameTypes(engine::ComponentRegistry& registry) { (void)registry; }

engine::ComponentRegistry gameRegistry() {
    auto registry = engine::ComponentRegistry::withEngineTypes();
    registerGameTypes(registry);
    return registry;
}

} // namespace game
