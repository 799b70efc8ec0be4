#pragma once
// Anvil: repairs a broken sword. The claiming clerk lays the sword down, the hammer strikes every
// 0.18 x `Timer` from the start (six blows, each advancing the sword's repair look) while a slider fills,
// and one second after the work the same sword goes back to the clerk and the anvil is free again.
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "game/workshop/WorkStation.h"

namespace game {

class Anvil : public WorkStation {
    ENGINE_COMPONENT(Anvil)
public:
    engine::Ref<engine::SceneObject> RecievedSword;
    engine::Ref<engine::SceneObject> Hammer;
    engine::Ref<engine::Animator> _HammerAnim;

    void GiveItem(engine::SceneObject* obj) override;
    void GiveBack(engine::SceneObject* sword) override;
    void HammerIt();

    void onStart() override;
    static void reflect(engine::Reflect<Anvil>& r);

private:
    void startWork() override;
    void finishWork() override;
    engine::Vec3 sliderOffset() const override;
};

} // namespace game
