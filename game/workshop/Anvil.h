#pragma once
// Anvil: repairs a broken sword. The claiming clerk lays the sword down, the hammer strikes every
// 0.18 x `Timer` from the start (six blows, each advancing the sword's repair look) while a slider fills,
// and one second after the work the same sword goes back to the clerk and the anvil is free again.
#include "engine/core/Reflect.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"

namespace game {

class NPCAIclerk;

class Anvil : public engine::Component {
    ENGINE_COMPONENT(Anvil)
public:
    engine::Ref<engine::Node> StandingPos;
    bool isCasting = false; // claimed: set by the claiming clerk, cleared at the hand-back
    float Timer = 2;
    float currentTime = 0;
    engine::Ref<NPCAIclerk> currenClerk;
    engine::Ref<engine::Node> SwordPosition;
    bool startTimer = false; // working
    engine::Ref<engine::SceneObject> RecievedSword;
    engine::Ref<engine::SceneObject> Hammer;
    engine::Ref<engine::Animator> _HammerAnim;
    engine::Ref<engine::SceneObject> SliderPrefab; // template of the progress slider
    engine::Ref<engine::Node> mySlider;
    engine::Ref<engine::Image> sliderImg;

    // Claims the anvil for `clerk` and tells it where to stand.
    engine::Ref<engine::Node> GetPosition(NPCAIclerk& clerk);
    void GiveItem(engine::SceneObject* obj);
    void GiveBack(engine::SceneObject* sword);
    void HammerIt();

    void onStart() override;
    void onUpdate() override;
    static void reflect(engine::Reflect<Anvil>& r);

private:
    void placeSlider();
    void finishWork();
    void startWork();
};

} // namespace game
