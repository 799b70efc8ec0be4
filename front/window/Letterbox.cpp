/*
 * Fits the game's screen into a drawable and converts points both ways, with `fit` giving both
 * conversions the same rectangle.
 */
#include "front/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace front {

Viewport Letterbox::fit(int drawableWidth, int drawableHeight) {
    Viewport v;
    // A minimised window can report 0; at least 1 keeps the scale above zero, and `toScreen`
    // divides by it.
    v.drawableWidth = std::max(drawableWidth, 1);
    v.drawableHeight = std::max(drawableHeight, 1);
    // The smaller ratio lets the whole screen fit. For 800 x 800 it is 800 / 1920, giving a 450 x
    // 800 view at x 175, y 0.
    const float scale = std::min(static_cast<float>(v.drawableWidth) / kScreenWidth,
                                 static_cast<float>(v.drawableHeight) / kScreenHeight);
    v.width = std::max(1, static_cast<int>(std::lround(kScreenWidth * scale)));
    v.height = std::max(1, static_cast<int>(std::lround(kScreenHeight * scale)));
    v.x = (v.drawableWidth - v.width) / 2;
    v.y = (v.drawableHeight - v.height) / 2;
    return v;
}

namespace {
// Window coordinates to drawable pixels: the two differ by the display's pixel density.
engine::Vec2 pixelsPerPoint(const WindowSize& size) {
    // A window size of zero counts as density 1 instead of dividing by zero.
    return {size.width > 0 ? static_cast<float>(size.drawableWidth) / static_cast<float>(size.width) : 1.0f,
            size.height > 0 ? static_cast<float>(size.drawableHeight) / static_cast<float>(size.height)
                            : 1.0f};
}
} // namespace

engine::Vec2 Letterbox::toScreen(engine::Vec2 windowPoint, const WindowSize& size) {
    const Viewport v = fit(size.drawableWidth, size.drawableHeight);
    const engine::Vec2 pixel = windowPoint * pixelsPerPoint(size);
    // Taken from the rounded width, as in `toWindow`, so the two undo each other. At density 1 in
    // that 800 x 800 window, (400, 400) becomes (540, 960).
    const float scale = static_cast<float>(v.width) / kScreenWidth;
    return {(pixel.x - static_cast<float>(v.x)) / scale, (pixel.y - static_cast<float>(v.y)) / scale};
}

engine::Vec2 Letterbox::toWindow(engine::Vec2 screenPoint, const WindowSize& size) {
    const Viewport v = fit(size.drawableWidth, size.drawableHeight);
    const float scale = static_cast<float>(v.width) / kScreenWidth;
    const engine::Vec2 pixel{screenPoint.x * scale + static_cast<float>(v.x),
                             screenPoint.y * scale + static_cast<float>(v.y)};
    return pixel / pixelsPerPoint(size);
}

} // namespace front
