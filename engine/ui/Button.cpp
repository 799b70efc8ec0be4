/*
 * Exposes the button's fields and its click method to reflection. Clicking fires onClick without
 * looking at interactable, so that check is left to callers.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Button)

void Button::reflect(Reflect<Button>& r) {
    r.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .method("click", &Button::click);
}

Image* Button::image() const {
    return object().getComponent<Image>();
}

void Button::click() {
    onClick.invoke();
}

} // namespace engine
