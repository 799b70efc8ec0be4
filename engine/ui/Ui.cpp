#include "engine/ui/Ui.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
struct Hit {
    int order;
    SceneObject* object;
};

template <class T> const T* firstLive(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c->isAlive() && &c->typeInfo() == &typeInfoOf<T>()) return static_cast<const T*>(c.get());
    return nullptr;
}

// The nearest canvas at or above the object sets the order of everything under it.
int canvasOrder(const SceneObject& o) {
    for (const Node* n = &o.node(); n; n = n->parent())
        if (const Canvas* canvas = firstLive<Canvas>(n->object())) return canvas->sortingOrder;
    return 0;
}

int depthOf(const Node* n) {
    int depth = 0;
    for (; n->parent(); n = n->parent())
        ++depth;
    return depth;
}

template <class List, class Item> size_t indexIn(const List& list, const Item* item) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

// Whether `a` comes before `b` in the hierarchy, parents before their children: the order it is drawn in.
bool drawnBefore(const Node& a, const Node& b, const std::vector<SceneObject*>& roots) {
    const int depthA = depthOf(&a), depthB = depthOf(&b);
    const Node* upA = &a;
    const Node* upB = &b;
    for (int d = depthA; d > depthB; --d)
        upA = upA->parent();
    for (int d = depthB; d > depthA; --d)
        upB = upB->parent();
    if (upA == upB) return depthA < depthB; // one holds the other
    while (upA->parent() != upB->parent()) {
        upA = upA->parent();
        upB = upB->parent();
    }
    if (!upA->parent()) return indexIn(roots, &upA->object()) < indexIn(roots, &upB->object());
    const auto& siblings = upA->parent()->children();
    return indexIn(siblings, upA) < indexIn(siblings, upB);
}
} // namespace

// A tap comes with every press and release and the game asks again in its own steps: only the elements are
// looked at, not every object of the scene. An object counts by its first rect, as it is drawn.
std::vector<SceneObject*> Ui::hitTest(Vec2 screen) const {
    std::vector<Hit> hits;
    world_.forEach<UiRect>([&](UiRect& rect) {
        if (!rect.enabled() || !rect.raycastTarget || !rect.contains(screen)) return;
        SceneObject& o = rect.object();
        if (firstLive<UiRect>(o) != &rect) return;
        hits.push_back({canvasOrder(o), &o});
    });
    // Drawn later means on top: higher canvas order first, then later in the hierarchy.
    std::sort(hits.begin(), hits.end(), [this](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order
                                  : drawnBefore(b.object->node(), a.object->node(), world_.roots());
    });
    std::vector<SceneObject*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits)
        out.push_back(h.object);
    return out;
}

} // namespace engine
