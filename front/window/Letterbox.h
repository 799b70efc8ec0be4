#pragma once
// Letterbox: the game's portrait 1080 x 1920 screen scaled uniformly into a window, centred, with bars on
// the sides or at the top and bottom. A window point (SDL's window coordinates, which differ from drawable
// pixels on a high-DPI display) maps back through the same scale to a point of the game's screen.
#include "engine/core/Math.h"
#include "front/render/GameRenderer.h"

namespace front {

struct WindowSize {
    int width = 0; // in window coordinates (what SDL's mouse and window events use)
    int height = 0;
    int drawableWidth = 0; // in pixels of the GL drawable
    int drawableHeight = 0;
};

class Letterbox {
public:
    static constexpr float kScreenWidth = 1080.0f;
    static constexpr float kScreenHeight = 1920.0f;

    static Viewport fit(int drawableWidth, int drawableHeight);
    // A window point to the game's screen, and back; points over the bars land outside 0..1080 x 0..1920.
    static engine::Vec2 toScreen(engine::Vec2 windowPoint, const WindowSize& size);
    static engine::Vec2 toWindow(engine::Vec2 screenPoint, const WindowSize& size);
};

} // namespace front
