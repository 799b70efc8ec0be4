#include "game/effects/CashRigidSpawner.h"

#include "engine/assembly/Scene.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CashRigidSpawner)

void CashRigidSpawner::reflect(engine::Reflect<CashRigidSpawner>& r) {
    r.field("spawnpoint", &CashRigidSpawner::spawnpoint)
        .field("ObjToSpawn", &CashRigidSpawner::ObjToSpawn)
        .field("childOf", &CashRigidSpawner::childOf)
        .field("e1", &CashRigidSpawner::e1)
        .method("SpawnCash", &CashRigidSpawner::SpawnCash);
}

void CashRigidSpawner::SpawnCash() {
    // Without the bill or the place to drop it there is nothing to show; the game goes on.
    if (!ObjToSpawn || !spawnpoint) return;
    const engine::Vec3 at = spawnpoint->position();
    const engine::Quat facing = spawnpoint->rotation();
    // Under the parent the bill keeps the template's own scale; only its world place and facing are set.
    engine::SceneObject& bill =
        childOf ? scene().spawn(*ObjToSpawn, *childOf, false) : scene().spawn(*ObjToSpawn, at, facing);
    bill.node().setPosition(at);
    bill.node().setRotation(facing);
}

} // namespace game
