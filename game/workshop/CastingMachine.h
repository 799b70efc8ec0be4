#pragma once
// CastingMachine: turns a lump of raw metal into a new sword. The claiming clerk drops the metal into the
// basket, molten metal rises in the mould for `Timer` seconds while a slider fills, then a new sword is
// cast, the metal is gone, and one second later the sword goes to the clerk and the machine is free again.
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

namespace game {

class NPCAIclerk;

class CastingMachine : public engine::Component {
    ENGINE_COMPONENT(CastingMachine)
public:
    engine::Ref<engine::Node> StandingPos;
    bool isCasting = false; // claimed: set by the claiming clerk, cleared at the hand-back
    float Timer = 2;
    float currentTime = 0;
    engine::Ref<NPCAIclerk> currenClerk;
    engine::Ref<engine::Node> RawItemLocation;
    engine::Ref<engine::Node> SwordPosition;
    bool startTimer = false; // working
    engine::Ref<engine::SceneObject> MoltenSubstance;
    engine::Ref<engine::SceneObject> heatparticleSword;
    engine::Ref<engine::SceneObject> HeatParticleBasket;
    engine::Ref<engine::SceneObject> Sword;        // template of the new sword
    engine::Ref<engine::SceneObject> SliderPrefab; // template of the progress slider
    engine::Ref<engine::Node> mySlider;
    engine::Ref<engine::Image> sliderImg;
    engine::Ref<engine::SceneObject> RawItem;

    // Claims the machine for `clerk` and tells it where to stand.
    engine::Ref<engine::Node> GetPosition(NPCAIclerk& clerk);
    void GiveItem(engine::SceneObject* obj);
    void GiveBack(engine::SceneObject* sword);

    void onStart() override;
    void onUpdate() override;
    static void reflect(engine::Reflect<CastingMachine>& r);

private:
    void placeSlider();
    void finishWork();
    void startWork();
};

} // namespace game
