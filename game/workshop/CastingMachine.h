#pragma once
// CastingMachine: turns a lump of raw metal into a new sword. The claiming clerk drops the metal into the
// basket, molten metal rises in the mould for `Timer` seconds while a slider fills, then a new sword is
// cast, the metal is gone, and one second later the sword goes to the clerk and the machine is free again.
#include "engine/ui/Image.h"
#include "game/workshop/WorkStation.h"

namespace game {

class CastingMachine : public WorkStation {
    ENGINE_COMPONENT(CastingMachine)
public:
    engine::Ref<engine::Node> RawItemLocation;
    engine::Ref<engine::SceneObject> MoltenSubstance;
    engine::Ref<engine::SceneObject> heatparticleSword;
    engine::Ref<engine::SceneObject> HeatParticleBasket;
    engine::Ref<engine::SceneObject> Sword; // template of the new sword
    engine::Ref<engine::SceneObject> RawItem;

    void GiveItem(engine::SceneObject* obj) override;
    void GiveBack(engine::SceneObject* sword) override;

    void onStart() override;
    static void reflect(engine::Reflect<CastingMachine>& r);

private:
    void startWork() override;
    void finishWork() override;
    engine::Vec3 sliderOffset() const override;
};

} // namespace game
