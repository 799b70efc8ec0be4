#pragma once
// PointerMapper: SDL's mouse and finger events to the game's one pointer, in pixels of the game's screen.
// The left mouse button presses; the first finger down drives the pointer until it lifts (a second finger
// is ignored). Positions come from the events themselves, never from SDL's mouse state, which pushed
// events do not move. Mouse events that SDL makes up from a touch are ignored: the finger already counts.
#include "engine/core/Math.h"
#include "front/window/Letterbox.h"

#include <SDL_events.h>

#include <cstdint>
#include <optional>

namespace front {

struct PointerAction {
    enum class Kind { Move, Press, Release };
    Kind kind = Kind::Move;
    engine::Vec2 at{0.0f};
};

class PointerMapper {
public:
    std::optional<PointerAction> map(const SDL_Event& event, const WindowSize& size);
    // Where the pointer last was, in window coordinates (for ImGui, which would ask the system instead).
    engine::Vec2 lastWindowPoint() const { return lastWindowPoint_; }
    // A mouse event that a layer took (a click on the overlay) moves that point too, and nothing else.
    void follow(const SDL_Event& event);

private:
    std::optional<PointerAction> mapMouse(const SDL_Event& event, const WindowSize& size);
    std::optional<PointerAction> mapFinger(const SDL_Event& event, const WindowSize& size);
    PointerAction at(PointerAction::Kind kind, engine::Vec2 windowPoint, const WindowSize& size);

    std::optional<int64_t> finger_; // the finger that drives the pointer
    engine::Vec2 lastWindowPoint_{0.0f};
};

} // namespace front
