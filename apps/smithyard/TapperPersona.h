#pragma once
// TapperPersona: opens every crate that appears, by tapping it on the screen.
#include "apps/smithyard/Persona.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class SceneObject;
}

namespace smithyard {

class TapperPersona : public Persona {
public:
    void act(engine::Scene& scene) override;

protected:
    // Taps one crate that is on the screen; true when it did (one press a frame, as a person would).
    bool tapACrate(engine::Scene& scene);
    // Where a world object shows on the screen, if it is in front of the camera and on the screen.
    static std::optional<engine::Vec2> screenPointOf(engine::Scene& scene, const engine::SceneObject& object);
    static void tapAt(engine::Scene& scene, engine::Vec2 point);

private:
    double nextLook_ = 0;
};

} // namespace smithyard
