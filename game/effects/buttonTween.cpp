/*
 * Scales an object by scaleFactor while it is pressed and returns it to the size recorded at start
 * on release.
 */
#include "game/effects/buttonTween.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

#include <stdexcept>

namespace game {

ENGINE_DEFINE_COMPONENT(buttonTween)

void buttonTween::reflect(engine::Reflect<buttonTween>& r) {
    r.field("scaleFactor", &buttonTween::scaleFactor)
        .field("willCheckwithButtonInteractivity", &buttonTween::willCheckwithButtonInteractivity)
        .method("onPointerDown", &buttonTween::onPointerDown)
        .method("onPointerUp", &buttonTween::onPointerUp);
}

void buttonTween::onStart() {
    ogscale = node().localScale();
}

void buttonTween::onPointerDown() {
    if (buttonRefusesPress()) return;
    // The target comes from the recorded scale, not the current one, so quick presses do not
    // compound: size 1 with factor 0.9 aims at 0.9 each time.
    scene().tweens().scaleLocal(node(), ogscale * scaleFactor, kPressSeconds);
}

// Does not ask the button, so one disabled while held still returns to full size.
void buttonTween::onPointerUp() {
    scene().tweens().scaleLocal(node(), ogscale, kPressSeconds);
}

bool buttonTween::buttonRefusesPress() const {
    if (!willCheckwithButtonInteractivity) return false;
    const auto* button = object().getComponent<engine::Button>();
    if (!button)
        throw std::logic_error("buttonTween on \"" + object().path() +
                               "\": willCheckwithButtonInteractivity is on but the object has no Button");
    return !button->interactable;
}

} // namespace game
