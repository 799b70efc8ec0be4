#pragma once
// Press feedback for a button: it shrinks a little while held and springs back when let go. A button
// that cannot be used does not shrink, but letting go always restores it.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class buttonTween : public engine::Component {
    ENGINE_COMPONENT(buttonTween)
public:
    static constexpr float kPressSeconds = 0.1f;

    float scaleFactor = 0.9f;
    engine::Vec3 ogscale{0.0f};
    bool willCheckwithButtonInteractivity = true;

    void onStart() override;
    void onPointerDown() override;
    void onPointerUp() override;

    static void reflect(engine::Reflect<buttonTween>& r);

private:
    bool buttonRefusesPress() const;
};

} // namespace game
