#pragma once
// ReplayPersona: feeds the game the pointer input of a recorded session (`smithyard play --record`), each
// action before the step that handled it in the window, so the headless game ends where the window's did.
#include "apps/smithyard/players/Persona.h"
#include "engine/input/InputScript.h"

namespace smithyard {

class ReplayPersona : public Persona {
public:
    // Throws engine::InputScriptError when the recording holds anything but the pointer's moves, presses
    // and releases in screen pixels, or lacks its `end` line.
    explicit ReplayPersona(engine::InputScript recording);
    void act(engine::Scene& scene) override;
    long long steps() const { return recording_.endFrame(); } // how many steps the session ran

private:
    engine::InputScript recording_;
    size_t next_ = 0;
};

} // namespace smithyard
