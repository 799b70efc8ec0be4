#pragma once
// A machine's effects in an endless four-step cycle: step 1, pause, step 2, pause, step 3, pause, then
// step 4 together with step 1 again, and round once more.
#include "engine/core/Reflect.h"

namespace game {

class machineTweens : public engine::Component {
    ENGINE_COMPONENT(machineTweens)
public:
    engine::RoutineHandle cycleRoutine;
    engine::SceneEvent event1;
    engine::SceneEvent event2;
    engine::SceneEvent event3;
    engine::SceneEvent event4;
    engine::SceneEvent CallAllEvents;
    float t1 = 0.0f;
    float t2 = 0.0f;
    float t3 = 0.0f;

    void CallAll();

    static void reflect(engine::Reflect<machineTweens>& r);

private:
    engine::Routine WaitAndPrint();
    static engine::WaitRequest pause(float seconds);
};

} // namespace game
