// The game's portrait screen in any window: bars where the aspect differs, and the pointer mapped back
// through the same scale, also where window coordinates and drawable pixels differ (high-DPI).
#include "front/window/Letterbox.h"

#include <gtest/gtest.h>

using front::Letterbox;
using front::WindowSize;

TEST(LetterboxTest, FitsThePortraitScreenCentredWithBars) {
    struct Case {
        int w, h;
        int x, y, width, height;
    };
    const Case cases[] = {
        {540, 960, 0, 0, 540, 960},      // the same aspect: no bars
        {960, 960, 210, 0, 540, 960},    // square: bars left and right
        {1920, 1080, 656, 0, 608, 1080}, // landscape
        {540, 1200, 0, 120, 540, 960},   // taller than the phone: bars top and bottom
    };
    for (const Case& c : cases) {
        const front::Viewport v = Letterbox::fit(c.w, c.h);
        EXPECT_EQ(v.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(v.drawableWidth, c.w);
        EXPECT_EQ(v.drawableHeight, c.h);
    }
}

TEST(LetterboxTest, MapsWindowPointsToTheScreenAndBack) {
    const WindowSize sizes[] = {
        {540, 960, 540, 960},
        {960, 960, 960, 960},
        {480, 480, 960, 960}, // high-DPI: two drawable pixels per window point
        {1000, 700, 1000, 700},
    };
    for (const WindowSize& s : sizes) {
        // The screen's corners are the game area's corners in the window.
        const front::Viewport v = Letterbox::fit(s.drawableWidth, s.drawableHeight);
        const float perPoint = static_cast<float>(s.drawableWidth) / static_cast<float>(s.width);
        const engine::Vec2 topLeft = Letterbox::toScreen({v.x / perPoint, v.y / perPoint}, s);
        EXPECT_NEAR(topLeft.x, 0, 0.5) << s.width << "x" << s.height;
        EXPECT_NEAR(topLeft.y, 0, 0.5) << s.width << "x" << s.height;
        const engine::Vec2 bottomRight =
            Letterbox::toScreen({(v.x + v.width) / perPoint, (v.y + v.height) / perPoint}, s);
        EXPECT_NEAR(bottomRight.x, 1080, 1.5) << s.width << "x" << s.height;
        EXPECT_NEAR(bottomRight.y, 1920, 1.5) << s.width << "x" << s.height;
        const engine::Vec2 shopButton{200, 1820};
        const engine::Vec2 back = Letterbox::toScreen(Letterbox::toWindow(shopButton, s), s);
        EXPECT_NEAR(back.x, shopButton.x, 1e-3);
        EXPECT_NEAR(back.y, shopButton.y, 1e-3);
    }
    // A point on a bar lies outside the screen, so it hits nothing.
    EXPECT_LT(Letterbox::toScreen({100, 480}, {960, 960, 960, 960}).x, 0);
}
