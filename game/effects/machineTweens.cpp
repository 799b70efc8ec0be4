#include "game/effects/machineTweens.h"

namespace game {

ENGINE_DEFINE_COMPONENT(machineTweens)

void machineTweens::reflect(engine::Reflect<machineTweens>& r) {
    r.field("event1", &machineTweens::event1)
        .field("event2", &machineTweens::event2)
        .field("event3", &machineTweens::event3)
        .field("event4", &machineTweens::event4)
        .field("CallAllEvents", &machineTweens::CallAllEvents)
        .field("t1", &machineTweens::t1)
        .field("t2", &machineTweens::t2)
        .field("t3", &machineTweens::t3)
        .method("CallAll", &machineTweens::CallAll);
}

void machineTweens::CallAll() {
    cycleRoutine = startRoutine(WaitAndPrint());
}

engine::Routine machineTweens::WaitAndPrint() {
    event1.invoke();
    for (;;) {
        co_await pause(t1);
        event2.invoke();
        co_await pause(t2);
        event3.invoke();
        co_await pause(t3);
        event4.invoke();
        event1.invoke();
    }
}

// A machine left with no pauses set still gives the frame back once per step instead of spinning forever
// inside one frame.
engine::WaitRequest machineTweens::pause(float seconds) {
    return seconds > 0.0f ? engine::seconds(seconds) : engine::nextFrame();
}

} // namespace game
