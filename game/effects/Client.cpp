/*
 * Looks up the NavAgent on its own object at creation.
 */
#include "game/effects/Client.h"

#include "engine/core/SceneObject.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Client)

void Client::onCreate() {
    agent.reset(object().getComponent<engine::NavAgent>());
}

} // namespace game
