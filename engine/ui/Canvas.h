#pragma once
// Canvas: the root of a screen-space user interface; canvases with a higher order are drawn on top.
#include "engine/core/Reflect.h"

namespace engine {

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    static void reflect(Reflect<Canvas>& r);
};

} // namespace engine
