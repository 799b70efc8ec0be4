/*
 * Checks a recording once, when constructed, then plays it by frame number. next_ only moves
 * forward, and the actions let in are moves, presses and releases, so act() can take whatever is
 * neither a press nor a release as a move.
 */
#include "apps/smithyard/players/ReplayPersona.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"

namespace smithyard {

ReplayPersona::ReplayPersona(engine::InputScript recording) : recording_(std::move(recording)) {
    using Action = engine::ScriptEvent::Action;
    if (recording_.endFrame() < 0) throw engine::InputScriptError("a recording ends with an \"end\" line");
    for (const auto& e : recording_.events())
        if (e.action != Action::Move && e.action != Action::Press && e.action != Action::Release)
            throw engine::InputScriptError("a recording holds only moves, presses and releases, at frame " +
                                           std::to_string(e.frame) + ": " + engine::InputScript::line(e));
}

void ReplayPersona::act(engine::Scene& scene) {
    using Action = engine::ScriptEvent::Action;
    const auto& events = recording_.events();
    const auto step = static_cast<long long>(scene.frameCount());
    // Sends all events due by this frame in their recorded order. An event whose frame has already
    // passed still goes out, and one of a later frame holds back those behind it.
    for (; next_ < events.size() && events[next_].frame <= step; ++next_) {
        const auto& e = events[next_];
        const engine::Vec2 at{e.x, e.y};
        if (e.action == Action::Press)
            scene.input().press(at);
        else if (e.action == Action::Release)
            scene.input().release(at);
        else
            scene.input().moveTo(at);
    }
}

} // namespace smithyard
