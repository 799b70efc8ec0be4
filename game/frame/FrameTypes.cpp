/*
 * Adds the GameManager and Item component types to the registry passed in.
 */
#include "game/GameTypes.h"

#include "game/frame/GameManager.h"
#include "game/frame/Item.h"

namespace game {

void registerFrameTypes(engine::ComponentRegistry& registry) {
    registry.add<GameManager>();
    registry.add<Item>();
}

} // namespace game
