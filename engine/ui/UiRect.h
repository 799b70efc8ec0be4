#pragma once
// UiRect: where a user-interface element sits on the screen (pixels, origin top-left, y down) and how
// big it is. Its position is relative to the nearest parent UiRect, so moving a panel moves its contents.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class UiRect final : public Component {
    ENGINE_COMPONENT(UiRect)
public:
    Vec2 position{0.0f}; // centre, relative to the parent rect (absolute under a canvas)
    Vec2 size{100.0f, 100.0f};
    bool raycastTarget = true;

    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 screen);
    bool contains(Vec2 screen) const;

    static void reflect(Reflect<UiRect>& r);
};

} // namespace engine
