#pragma once
// Persona: a scripted player. It acts only through the pointer, as a person would: presses and releases at
// screen positions that it finds through the camera projection and the UI layout.
#include "apps/smithyard/report/RunRecord.h"
#include "apps/smithyard/session/RunOptions.h"

#include <memory>
#include <vector>

namespace engine {
class Scene;
}

namespace smithyard {

class Persona {
public:
    virtual ~Persona() = default;
    // Called before each frame; feeds the scene's pointer input.
    virtual void act(engine::Scene& scene) = 0;
    // What it bought, with the simulated time and the price.
    const std::vector<Purchase>& purchases() const { return purchases_; }
    // What else it did that a designer would want to see, such as the crates it opened.
    const std::vector<RunEvent>& events() const { return events_; }

    static std::unique_ptr<Persona> make(PersonaKind kind);

protected:
    std::vector<Purchase> purchases_;
    std::vector<RunEvent> events_;
};

} // namespace smithyard
