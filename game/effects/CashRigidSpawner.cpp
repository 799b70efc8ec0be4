#include "game/effects/CashRigidSpawner.h"

#include "engine/assembly/Scene.h"

#include <stdexcept>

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
    const std::string where = "CashRigidSpawner on \"" + object().path() + "\": ";
    if (!ObjToSpawn) throw std::logic_error(where + "ObjToSpawn (the bill) is missing or destroyed");
    if (!spawnpoint) throw std::logic_error(where + "spawnpoint is missing or destroyed");
    const engine::Vec3 at = spawnpoint->position();
    const engine::Quat facing = spawnpoint->rotation();
    // Under the parent the bill keeps the template's own scale; only its world place and facing are set.
    engine::SceneObject& bill =
        childOf ? scene().spawn(*ObjToSpawn, *childOf, false) : scene().spawn(*ObjToSpawn, at, facing);
    bill.node().setPosition(at);
    bill.node().setRotation(facing);
}

} // namespace game
