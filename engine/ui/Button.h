#pragma once
// Button: clicked when the pointer is pressed and released over it while it is interactable.
#include "engine/core/Reflect.h"
#include "engine/core/SceneEvent.h"

namespace engine {

class Image;

class Button final : public Component {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    SceneEvent onClick;

    Image* image() const; // the image on the button's own object, whose colour shows its state
    void click();         // what a completed press does; checks nothing
    static void reflect(Reflect<Button>& r);
};

} // namespace engine
