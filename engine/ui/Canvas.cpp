/*
 * Exposes the canvas's sorting order to reflection under its field name.
 */
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Canvas)

void Canvas::reflect(Reflect<Canvas>& r) {
    r.field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace engine
