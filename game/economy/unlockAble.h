#pragma once
// A priced placeholder for a part of the shop: tapped with enough coins it takes its price, reveals what
// it stands for, remembers that under its own object's name, and removes itself.
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class unlockAble : public engine::Component {
    ENGINE_COMPONENT(unlockAble)
public:
    float Price = 0.0f;
    engine::Ref<engine::SceneObject> UnlockingObject;
    engine::Ref<engine::SceneObject> updatePrefab;
    engine::Ref<engine::SceneObject> updateIcon;
    engine::Ref<engine::Text> pricetxt;

    void onStart() override;
    void onUpdate() override;
    void onTap() override;

    void TryUnlock();
    void Unlock();
    static std::string ConvertNumber(int num);

    static void reflect(engine::Reflect<unlockAble>& r);

private:
    void placeMarker();
};

} // namespace game
