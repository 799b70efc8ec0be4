#pragma once
// One row of a forger station's unlock table: the object revealed when the station reaches `index`.
#include "engine/core/Reflect.h"

namespace game {

struct ItemUnlockData {
    int index = 0;
    engine::Ref<engine::SceneObject> obj;

    static void reflect(engine::Reflect<ItemUnlockData>& r);
};

} // namespace game
