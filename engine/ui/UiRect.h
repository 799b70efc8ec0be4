#pragma once
// UiRect: where a user-interface element sits on the screen (pixels, origin top-left, y down) and how
// big it is. Its position is relative to the nearest parent UiRect, so moving a panel moves its contents.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <cstdint>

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

private:
    // Sliders and markers are moved every frame. The nearest parent rect is remembered with the nodes walked
    // to reach it and the scene's structure version: a new or destroyed component bumps the version, and a
    // changed chain shows in the nodes, so the answer is the walk's own.
    static constexpr int kRememberedDepth = 4;
    struct ParentLookup {
        bool valid = false;
        uint64_t structure = 0;
        int depth = 0; // nodes walked: up to the parent rect's own, or to the root
        const Node* walked[kRememberedDepth] = {};
        const UiRect* rect = nullptr;
    };
    const UiRect* parentRect() const;
    bool lookupStillHolds(uint64_t structure) const;
    void rememberLookup(uint64_t structure) const;
    mutable ParentLookup parent_;
};

} // namespace engine
