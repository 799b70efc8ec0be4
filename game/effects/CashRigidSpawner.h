#pragma once
// Drops a loose bill at the spawn point, kept under one parent so the pile stays together.
#include "engine/core/Reflect.h"

namespace game {

class CashRigidSpawner : public engine::Component {
    ENGINE_COMPONENT(CashRigidSpawner)
public:
    engine::Ref<engine::Node> spawnpoint;
    engine::Ref<engine::SceneObject> ObjToSpawn;
    engine::Ref<engine::Node> childOf;
    engine::SceneEvent e1;

    void SpawnCash();

    static void reflect(engine::Reflect<CashRigidSpawner>& r);
};

} // namespace game
