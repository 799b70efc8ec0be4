#pragma once
// WorkStation: what a casting machine and an anvil share. A clerk claims the station and is told where to
// stand; once the item has arrived the station works for `Timer` seconds with its slider filling under
// "Hover", then hands the sword back to the claiming clerk, which frees it.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {
class Image;
class Node;
class SceneObject;
} // namespace engine

namespace game {

class NPCAIclerk;

class WorkStation : public engine::Component {
public:
    engine::Ref<engine::Node> StandingPos;
    bool isCasting = false; // claimed: set by the claiming clerk, cleared at the hand-back
    float Timer = 2;
    float currentTime = 0;
    engine::Ref<NPCAIclerk> currenClerk;
    engine::Ref<engine::Node> SwordPosition;
    bool startTimer = false;                       // working
    engine::Ref<engine::SceneObject> SliderPrefab; // template of the progress slider
    engine::Ref<engine::Node> mySlider;
    engine::Ref<engine::Image> sliderImg;

    // Claims the station for `clerk` and tells it where to stand.
    engine::Ref<engine::Node> GetPosition(NPCAIclerk& clerk);
    virtual void GiveItem(engine::SceneObject* obj) = 0;
    virtual void GiveBack(engine::SceneObject* sword) = 0;

    void onStart() override;
    void onUpdate() override;

protected:
    // The fields of every station, for the reflect of each kind.
    template <class T> static void reflectStation(engine::Reflect<T>& r) {
        r.field("StandingPos", &WorkStation::StandingPos)
            .field("Timer", &WorkStation::Timer)
            .bounded(engine::NumberBounds::positive())
            .field("SwordPosition", &WorkStation::SwordPosition)
            .field("SliderPrefab", &WorkStation::SliderPrefab);
    }
    // Parents the arriving item under `at` and jumps it into place; the work starts when it lands.
    void receive(engine::SceneObject& item, engine::Node* at);
    virtual void startWork() { startTimer = true; }
    virtual void finishWork() = 0;
    virtual engine::Vec3 sliderOffset() const = 0;
    // Ends the work and hands `sword` back one second later.
    void stopAndHandBackLater(engine::Ref<engine::SceneObject> sword);
    // Frees the station and gives the sword to its clerk.
    void handBack(engine::SceneObject* sword, bool repaired);
};

} // namespace game
