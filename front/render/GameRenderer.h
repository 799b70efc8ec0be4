#pragma once
// GameRenderer: draws one frame of a scene as its main camera sees it, then its user interface on top.
// The window owns the OpenGL 3.3 context and the ImGui context; the renderer only draws: the world with
// OpenGL, the 2D layer into the ImGui draw list it is given (so text and shapes are anti-aliased).
#include "engine/core/Math.h"

#include <memory>
#include <string>

struct ImDrawList;

namespace engine {
class Scene;
}

namespace front {

// The letterboxed game area inside the window's drawable, in drawable pixels, origin top-left, y down.
// The game's logical screen (1080 x 1920) is scaled uniformly into it.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1080;
    int height = 1920;
    int drawableWidth = 1080;
    int drawableHeight = 1920;
};

struct DrawStats {
    int drawCalls = 0; // OpenGL draw calls of the world and UI passes this frame
    int instances = 0; // objects drawn
};

class GameRenderer {
public:
    // Needs a current OpenGL 3.3 core context and an ImGui context whose font atlas is not yet built:
    // the constructor adds the game's font to it. Throws FrontError when the font cannot be found.
    GameRenderer();
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    // Clears the drawable (bars outside the viewport), draws the world, then appends the user interface
    // to `ui` (usually ImGui's background draw list) in drawable pixels.
    void draw(const engine::Scene& scene, const Viewport& viewport, ImDrawList& ui);

    DrawStats stats() const { return stats_; }

    // The game's own screen, the space of UiRect and Camera.
    static constexpr engine::Vec2 kLogicalScreen{1080.0f, 1920.0f};

private:
    void clear(const Viewport& viewport);

    struct Passes;
    std::unique_ptr<Passes> passes_;
    DrawStats stats_;
};

} // namespace front
