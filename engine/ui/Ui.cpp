#include "engine/ui/Ui.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {

namespace {
struct Hit {
    int order;
    int drawIndex;
    SceneObject* object;
};

void collect(SceneObject& o, Vec2 screen, int order, int& drawIndex, std::vector<Hit>& hits) {
    if (!o.activeInHierarchy()) return;
    // Every object of the scene is looked at with every tap: one pass over its components finds both.
    const Canvas* canvas = nullptr;
    const UiRect* rect = nullptr;
    for (const auto& c : o.components()) {
        if (!c->isAlive()) continue;
        const TypeInfo& type = c->typeInfo();
        if (!canvas && &type == &typeInfoOf<Canvas>()) canvas = static_cast<const Canvas*>(c.get());
        if (!rect && &type == &typeInfoOf<UiRect>()) rect = static_cast<const UiRect*>(c.get());
    }
    if (canvas) order = canvas->sortingOrder;
    const int index = drawIndex++;
    if (rect && rect->enabled() && rect->raycastTarget && rect->contains(screen))
        hits.push_back({order, index, &o});
    for (Node* child : o.node().children())
        collect(child->object(), screen, order, drawIndex, hits);
}
} // namespace

std::vector<SceneObject*> Ui::hitTest(Vec2 screen) const {
    std::vector<Hit> hits;
    int drawIndex = 0;
    for (SceneObject* root : world_.roots())
        collect(*root, screen, 0, drawIndex, hits);
    // Drawn later means on top: higher canvas order first, then later in the hierarchy.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.drawIndex > b.drawIndex;
    });
    std::vector<SceneObject*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits)
        out.push_back(h.object);
    return out;
}

} // namespace engine
