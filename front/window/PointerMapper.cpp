/*
 * Sorts SDL events into mouse and finger paths and reduces both to one pointer action, or to
 * nothing. Accepted events end in at(), which remembers the window point and converts it to the
 * game's screen. finger_ carries the touch state from one event to the next, so events must come
 * in the order they happened.
 */
#include "front/window/PointerMapper.h"

namespace front {

// Ignored events never get here, so they leave lastWindowPoint_ as it was.
PointerAction PointerMapper::at(PointerAction::Kind kind, engine::Vec2 windowPoint, const WindowSize& size) {
    lastWindowPoint_ = windowPoint;
    return {kind, Letterbox::toScreen(windowPoint, size)};
}

std::optional<PointerAction> PointerMapper::map(const SDL_Event& event, const WindowSize& size) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return mapMouse(event, size);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return mapFinger(event, size);
    default:
        return std::nullopt;
    }
}

// Unlike mapMouse it does not check which button it was: a right click taken by a layer moves the
// point too.
void PointerMapper::follow(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID)
        lastWindowPoint_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
        event.button.which != SDL_TOUCH_MOUSEID)
        lastWindowPoint_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
}

std::optional<PointerAction> PointerMapper::mapMouse(const SDL_Event& event, const WindowSize& size) {
    using Kind = PointerAction::Kind;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return at(Kind::Move, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, size);
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return std::nullopt;
    const engine::Vec2 point{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    return at(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, point, size);
}

std::optional<PointerAction> PointerMapper::mapFinger(const SDL_Event& event, const WindowSize& size) {
    using Kind = PointerAction::Kind;
    const int64_t id = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        // While one finger is held, another finger's down is ignored.
        if (finger_) return std::nullopt;
        finger_ = id;
    } else if (finger_ != id) {
        // An empty finger_ differs from any id. If finger 1 lifts while finger 2 is still down,
        // finger 2's moves stay ignored until a new down.
        return std::nullopt;
    }
    // Fractions to window coordinates: x = 0.25 in a window 1280 wide gives 320.
    const engine::Vec2 point{event.tfinger.x * static_cast<float>(size.width),
                             event.tfinger.y * static_cast<float>(size.height)};
    // Freed for the next touch; this event still goes on as the Release.
    if (event.type == SDL_FINGERUP) finger_.reset();
    const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Press
                      : event.type == SDL_FINGERUP ? Kind::Release
                                                   : Kind::Move;
    return at(kind, point, size);
}

} // namespace front
