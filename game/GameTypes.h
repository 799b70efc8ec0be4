#pragma once
// Every component type of the game, for content to name. Each subsystem registers its own.
#include "engine/assembly/ComponentRegistry.h"

namespace game {

void registerFrameTypes(engine::ComponentRegistry& registry);
void registerEconomyTypes(engine::ComponentRegistry& registry);
void registerPurchaseTypes(engine::ComponentRegistry& registry);
void registerShopfloorTypes(engine::ComponentRegistry& registry);
void registerWorkshopTypes(engine::ComponentRegistry& registry);
void registerCashTypes(engine::ComponentRegistry& registry);
void registerEffectsTypes(engine::ComponentRegistry& registry);

void registerGameTypes(engine::ComponentRegistry& registry);

// The runtime's own types and the game's together.
engine::ComponentRegistry gameRegistry();

} // namespace game
