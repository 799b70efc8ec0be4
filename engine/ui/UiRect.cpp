#include "engine/ui/UiRect.h"

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace engine {

ENGINE_DEFINE_COMPONENT(UiRect)

void UiRect::reflect(Reflect<UiRect>& r) {
    r.field("position", &UiRect::position)
        .field("size", &UiRect::size)
        .field("raycastTarget", &UiRect::raycastTarget);
}

static const UiRect* parentRect(const UiRect& rect) {
    for (const Node* n = rect.node().parent(); n; n = n->parent())
        if (const UiRect* r = n->object().getComponent<UiRect>()) return r;
    return nullptr;
}

Vec2 UiRect::screenPosition() const {
    const UiRect* parent = parentRect(*this);
    return parent ? parent->screenPosition() + position : position;
}

void UiRect::setScreenPosition(Vec2 screen) {
    const UiRect* parent = parentRect(*this);
    position = parent ? screen - parent->screenPosition() : screen;
}

bool UiRect::contains(Vec2 screen) const {
    const Vec2 c = screenPosition();
    return std::abs(screen.x - c.x) <= size.x * 0.5f && std::abs(screen.y - c.y) <= size.y * 0.5f;
}

} // namespace engine
