/*
 * Places a rect on the screen by adding its position to that of the nearest rect above it, and so
 * on up to a rect with none. Hit checks and screen moves both rest on that sum. The parent lookup
 * behind it is cached in a mutable member, so const calls write to the object too.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

ENGINE_DEFINE_COMPONENT(UiRect)

void UiRect::reflect(Reflect<UiRect>& r) {
    r.field("position", &UiRect::position)
        .field("size", &UiRect::size)
        .field("raycastTarget", &UiRect::raycastTarget);
}

const UiRect* UiRect::parentRect() const {
    // Templates change without bumping the scene's version: their rects always walk.
    const bool remembers = !object().isTemplate();
    const uint64_t structure = remembers ? world().structureVersion() : 0;
    if (remembers && lookupStillHolds(structure)) return parent_.rect;
    parent_.rect = nullptr;
    for (const Node* n = node().parent(); n; n = n->parent())
        if (const UiRect* r = n->object().getComponent<UiRect>()) {
            parent_.rect = r;
            break;
        }
    if (remembers) rememberLookup(structure);
    return parent_.rect;
}

bool UiRect::lookupStillHolds(uint64_t structure) const {
    if (!parent_.valid || parent_.structure != structure) return false;
    const Node* n = node().parent();
    // A step up is taken only after n matched a remembered node, which is not null, so a chain
    // that got shorter fails the comparison before n is followed.
    for (int i = 0; i < parent_.depth; ++i, n = n->parent())
        if (n != parent_.walked[i]) return false;
    // Found, the walk stopped at the rect's node; not found, it ran off the root.
    return parent_.rect || n == nullptr;
}

void UiRect::rememberLookup(uint64_t structure) const {
    // The found rect's own node is the last one stored, so the loop ends at the node above it.
    const Node* stop = parent_.rect ? parent_.rect->node().parent() : nullptr;
    int depth = 0;
    for (const Node* n = node().parent(); n != stop; n = n->parent()) {
        if (depth == kRememberedDepth) {
            parent_.valid = false; // too deep to remember: walked each time
            return;
        }
        parent_.walked[depth++] = n;
    }
    parent_.valid = true;
    parent_.structure = structure;
    parent_.depth = depth;
}

Vec2 UiRect::screenPosition() const {
    const UiRect* parent = parentRect();
    return parent ? parent->screenPosition() + position : position;
}

void UiRect::setScreenPosition(Vec2 screen) {
    const UiRect* parent = parentRect();
    position = parent ? screen - parent->screenPosition() : screen;
}

bool UiRect::contains(Vec2 screen) const {
    const Vec2 c = screenPosition();
    // Half sizes, because the position is the centre; edges count as inside. A rect 100 wide at x
    // 200 takes 150 to 250.
    return std::abs(screen.x - c.x) <= size.x * 0.5f && std::abs(screen.y - c.y) <= size.y * 0.5f;
}

} // namespace engine
