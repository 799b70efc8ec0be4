// Mouse and fingers to the game's one pointer: positions from the events through the letterbox, the first
// finger leads until it lifts, and the mouse events SDL makes up from a touch are not counted twice.
#include "front/window/PointerMapper.h"

#include <gtest/gtest.h>

using front::PointerAction;
using front::PointerMapper;

namespace {
// The scale is 960 / 1920 = 0.5, so one window point covers two screen pixels.
const front::WindowSize kSquare{960, 960, 960, 960}; // game area 540 wide from x 210

// Motion and button data are different members of SDL's event union, so only the one that fits the
// type may be filled. The device id in "which" tells a real mouse from one that SDL derives from
// touch.
SDL_Event mouse(uint32_t type, int x, int y, uint32_t which = 0, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// SDL gives finger positions as shares of the window, 0 to 1, not in points as for the mouse.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
} // namespace

TEST(PointerMapperTest, MouseButtonsAndMovesInScreenPixels) {
    PointerMapper mapper;
    // Past the left bar 100 points remain, doubled to 200; vertically there is no bar, so 910
    // becomes 1820.
    auto press = mapper.map(mouse(SDL_MOUSEBUTTONDOWN, 210 + 100, 910), kSquare);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->kind, PointerAction::Kind::Press);
    EXPECT_FLOAT_EQ(press->at.x, 200);
    EXPECT_FLOAT_EQ(press->at.y, 1820);
    auto move = mapper.map(mouse(SDL_MOUSEMOTION, 480, 480), kSquare);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, PointerAction::Kind::Move);
    EXPECT_FLOAT_EQ(move->at.x, 540);
    EXPECT_EQ(mapper.map(mouse(SDL_MOUSEBUTTONUP, 480, 480), kSquare)->kind, PointerAction::Kind::Release);
    // Only the left button acts as the pointer. The next two events carry the touch device's id
    // and yield nothing, since the finger's own events already report them.
    EXPECT_FALSE(mapper.map(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT), kSquare));
    EXPECT_FALSE(mapper.map(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), kSquare));
    EXPECT_FALSE(mapper.map(mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID), kSquare));
}

TEST(PointerMapperTest, TheFirstFingerLeadsUntilItLifts) {
    // One mapper serves the whole test, as it remembers which finger leads; the order of the calls
    // below is part of what is checked.
    PointerMapper mapper;
    auto down = mapper.map(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), kSquare);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, PointerAction::Kind::Press);
    // Half of 960 is 480; less the bar of 210 and doubled, that is 540, the middle of the screen.
    EXPECT_FLOAT_EQ(down->at.x, 540);
    EXPECT_FLOAT_EQ(down->at.y, 960);
    EXPECT_FALSE(mapper.map(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kSquare)); // a second finger
    EXPECT_FALSE(mapper.map(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), kSquare));
    EXPECT_EQ(mapper.map(finger(SDL_FINGERMOTION, 7, 0.5f, 0.6f), kSquare)->kind, PointerAction::Kind::Move);
    EXPECT_EQ(mapper.map(finger(SDL_FINGERUP, 7, 0.5f, 0.6f), kSquare)->kind, PointerAction::Kind::Release);
    // Finger 8 was down when the leader lifted, but it does not inherit the lead: its own lift
    // yields nothing.
    EXPECT_FALSE(mapper.map(finger(SDL_FINGERUP, 8, 0.1f, 0.1f), kSquare));
    // Only a fresh touch takes the lead. This one lies on the left bar, at x = (96 - 210) * 2 =
    // -228, and still gives an action: points outside the screen are passed on, not dropped.
    EXPECT_TRUE(mapper.map(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kSquare)); // now it may lead
}
