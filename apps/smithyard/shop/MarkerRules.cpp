/*
 * After each step, rebuilds the list of markers on show and pulls each one into the free part of
 * the screen. The place the game chose is clamped, written back to the marker's UiRect and listed
 * with the point it stands for. Since that write replaces the game's own place, places set only
 * once are remembered across steps.
 */
#include "apps/smithyard/shop/MarkerRules.h"

#include "apps/smithyard/shop/ScreenPlace.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/unlockAble.h"

#include <algorithm>

namespace smithyard {

namespace {
constexpr engine::Vec2 kScreen{1080.0f, 1920.0f};
}

engine::Vec2 MarkerRules::heldInside(engine::Vec2 place, engine::Vec2 halfSize) {
    // These bound the marker's centre: with a half size of 50 by 50, x stays within 66 to 1014 and
    // y within 200 to 1640.
    const engine::Vec2 low(kMargin + halfSize.x, kTopBand + halfSize.y);
    const engine::Vec2 high(kScreen.x - kMargin - halfSize.x, kScreen.y - kBottomBand - halfSize.y);
    return glm::clamp(place, low, high);
}

void MarkerRules::afterStep(engine::Scene& scene) {
    shown_.clear();
    std::erase_if(remembered_, [](const Remembered& r) { return !r.marker; });
    for (game::ForgerManager* forge : scene.findAll<game::ForgerManager>())
        if (forge->UpgradeAvailbaleMarker)
            hold(*forge->UpgradeAvailbaleMarker, MarkerPlace::Kind::Forge,
                 ScreenPlace::ofWorld(scene, forge->node().position()), true);
    for (game::unlockAble* area : scene.findAll<game::unlockAble>())
        if (area->updateIcon)
            hold(*area->updateIcon, MarkerPlace::Kind::Area,
                 ScreenPlace::ofWorld(scene, area->node().position()), false);
}

// A forge's marker is placed anew every frame; an expansion's once, so its first place is kept.
engine::Vec2 MarkerRules::gamesPlace(engine::SceneObject& marker, bool placedEveryFrame) {
    const engine::Vec2 now = marker.getComponent<engine::UiRect>()->position;
    if (placedEveryFrame) return now;
    // After the first hold the rect contains the clamped place; reading it again would make the
    // marker look as if the game had put it inside.
    for (const Remembered& r : remembered_)
        if (r.marker == &marker) return r.place;
    remembered_.push_back({engine::Ref<engine::SceneObject>(&marker), now});
    return now;
}

void MarkerRules::hold(engine::SceneObject& marker, MarkerPlace::Kind kind, engine::Vec2 aim,
                       bool placedEveryFrame) {
    auto* rect = marker.getComponent<engine::UiRect>();
    if (!rect) return;
    // Comes before the active check, so a hidden area marker has its place recorded before it is
    // ever moved here.
    const engine::Vec2 place = gamesPlace(marker, placedEveryFrame);
    if (!marker.activeInHierarchy()) return;
    engine::Vec2 inside = heldInside(place, rect->size * 0.5f);
    // Held against the edge, it would sit on the thing's own price tag: it stands above it instead.
    if (inside != place && glm::distance(inside, aim) < kClearOfAim)
        inside = heldInside(inside - engine::Vec2(0.0f, kClearOfAim), rect->size * 0.5f);
    if (rect->position != inside) rect->position = inside;
    shown_.push_back({kind, engine::Ref<engine::SceneObject>(&marker), inside, aim, inside != place});
}

} // namespace smithyard
