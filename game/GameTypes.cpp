/*
 * Builds the registry in one call: gameRegistry starts from the engine's own types, has
 * registerGameTypes add those of each subsystem, and returns it by value.
 */
#include "game/GameTypes.h"

namespace game {

void registerGameTypes(engine::ComponentRegistry& registry) {
    registerFrameTypes(registry);
    registerEconomyTypes(registry);
    registerPurchaseTypes(registry);
    registerShopfloorTypes(registry);
    registerWorkshopTypes(registry);
    registerCashTypes(registry);
    registerEffectsTypes(registry);
}

engine::ComponentRegistry gameRegistry() {
    auto registry = engine::ComponentRegistry::withEngineTypes();
    registerGameTypes(registry);
    return registry;
}

} // namespace game
