#include "engine/ui/Ui.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
// An element under the point, with where it is drawn: its canvas's order, and its place in the hierarchy as
// the child numbers from its root down (an ancestor's place is the start of its descendants').
struct Hit {
    int order;
    std::vector<size_t> place;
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

std::vector<size_t> placeOf(const SceneObject& o, const std::vector<SceneObject*>& roots) {
    std::vector<size_t> place;
    const Node* n = &o.node();
    for (; n->parent(); n = n->parent()) {
        const auto& siblings = n->parent()->children();
        place.push_back(
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin()));
    }
    place.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), &n->object()) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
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
        hits.push_back({canvasOrder(o), placeOf(o, world_.roots()), &o});
    });
    // Drawn later means on top: higher canvas order first, then later in the hierarchy.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.place > b.place;
    });
    std::vector<SceneObject*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits)
        out.push_back(h.object);
    return out;
}

} // namespace engine
