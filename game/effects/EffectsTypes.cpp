/*
 * Hands the engine's registry the component types of the effects folder, both working ones such as
 * Door and buttonTween and bare markers such as Desk and Clerk. The markers have no behaviour of
 * their own, but they are components and are registered the same way.
 */
#include "game/GameTypes.h"

#include "game/effects/CashRigidSpawner.h"
#include "game/effects/ChecknDestroy.h"
#include "game/effects/Clerk.h"
#include "game/effects/Client.h"
#include "game/effects/Desk.h"
#include "game/effects/Door.h"
#include "game/effects/GameDefinitions.h"
#include "game/effects/GameEvent2.h"
#include "game/effects/UpgradeUI.h"
#include "game/effects/buttonTween.h"
#include "game/effects/cashTread.h"
#include "game/effects/machineTweens.h"

namespace game {

void registerEffectsTypes(engine::ComponentRegistry& registry) {
    registry.add<cashTread>();
    registry.add<CashRigidSpawner>();
    registry.add<ChecknDestroy>();
    registry.add<machineTweens>();
    registry.add<Door>();
    registry.add<buttonTween>();
    registry.add<GameEvent2>();
    registry.add<Desk>();
    registry.add<Clerk>();
    registry.add<UpgradeUI>();
    registry.add<GameDefinitions>();
    registry.add<Client>();
}

} // namespace game
