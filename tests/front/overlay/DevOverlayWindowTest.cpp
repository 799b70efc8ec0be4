// The developer overlay in `smithyard play` (under the virtual display the window tests start): F1 opens
// and closes it, and a click on it is the overlay's alone: the shop under it never hears of it.
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/window/PlayCommand.h"
#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "front/window/FrontLayer.h"
#include "front/window/GameWindow.h"
#include "front/window/PlayLoop.h"
#include "game/economy/BankManager.h"
#include "tests/support/ShotImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// The share of pixels in [x0, x1) x [y0, y1) that differ between two shots of the same size.
double differing(const ShotImage& a, const ShotImage& b, int x0, int y0, int x1, int y1) {
    int differ = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
                ++differ;
        }
    return static_cast<double>(differ) / ((x1 - x0) * (y1 - y0));
}

// Presses keys at given frames through SDL's queue, as a player would, and reads the shop each frame.
class Keys : public front::FrontLayer {
public:
    std::multimap<long long, SDL_Keycode> presses;
    std::function<void(front::PlayLoop&)> each;
    void drawFrame(front::PlayLoop& loop) override {
        auto [from, to] = presses.equal_range(loop.framesShown());
        for (auto it = from; it != to; ++it)
            for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e{};
                e.type = type;
                e.key.windowID = loop.window().id();
                e.key.keysym.sym = it->second;
                SDL_PushEvent(&e);
            }
        if (each) each(loop);
    }
};

class DevOverlayWindowTest : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!hasDisplay()) return;
        setenv("SDL_AUDIODRIVER", "dummy", 1); // the sound is heard elsewhere; no warning about a device
    }

    struct Session {
        ShotImage shot;
        double balance = -1;
        double gameTime = 0;
        bool sawPress = false; // the game's pointer was ever pressed
        std::string tapped;    // the object the game's pointer last tapped
    };

    // A fresh shop in a 540 x 960 window for `frames` frames, with F1 at the given frames and a script.
    Session play(long long frames, std::vector<long long> f1, const std::string& input = "") {
        PlayOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.save = dir / "save.sqlite";
        fs::remove(o.save);
        o.width = 540;
        o.height = 960;
        o.frames = frames;
        o.screenshot = dir / "shot.png";
        if (!input.empty()) {
            o.input = dir / "input.txt";
            std::ofstream(*o.input) << input;
        }
        Keys keys;
        for (long long frame : f1)
            keys.presses.emplace(frame, SDLK_F1);
        Session s;
        keys.each = [&](front::PlayLoop& loop) {
            const engine::Input& input = loop.scene().input();
            s.sawPress = s.sawPress || input.pressedThisFrame();
            s.tapped = input.lastTapped() ? input.lastTapped()->name() : "";
            s.balance = game::BankManager::instance ? game::BankManager::instance->GetCurrentCoins() : -1;
            s.gameTime = loop.scene().time();
        };
        std::ostringstream out, err;
        EXPECT_EQ(PlayCommand::run(o, out, err, [&](front::PlayLoop& loop) { loop.addLayer(keys); }), kExitOk)
            << err.str();
        s.shot = ShotImage::read(dir / "shot.png");
        EXPECT_EQ(s.shot.width, 540);
        return s;
    }

    testing_support::TempFolder folder{"overlay"};

    const fs::path dir = folder.path();
};

TEST_F(DevOverlayWindowTest, F1OpensAndClosesTheOverlay) {
    const Session none = play(20, {});
    const Session open = play(20, {3});
    const Session closed = play(20, {3, 10});
    // The overlay's first window sits at the top left; the right of the window stays the shop's. (Two
    // sessions of the shop alone may differ in a few pixels of a particle.)
    EXPECT_GT(differing(none.shot, open.shot, 20, 20, 380, 200), 0.3);
    EXPECT_LT(differing(none.shot, open.shot, 400, 0, 540, 960), 0.01);
    EXPECT_LT(differing(none.shot, closed.shot, 20, 20, 380, 200), 0.01);
}

TEST_F(DevOverlayWindowTest, AClickOnTheOverlayNeverReachesTheShop) {
    // An expansion's sign (70, 1206 on the game's screen) lies under the overlay's scene window, and a
    // spot of the first window's text over the top of the shop.
    const std::string clicks = "30 tap 70 1206\n40 tap 200 80\n";
    const Session shopOnly = play(60, {}, clicks);
    ASSERT_TRUE(shopOnly.sawPress);
    ASSERT_NE(shopOnly.tapped, "") << "without the overlay the click taps the sign";

    const Session untouched = play(60, {3});
    const Session clicked = play(60, {3}, clicks);
    EXPECT_FALSE(clicked.sawPress);
    EXPECT_EQ(clicked.tapped, "");
    EXPECT_EQ(clicked.balance, untouched.balance);
    EXPECT_EQ(clicked.gameTime, untouched.gameTime);
    EXPECT_LT(differing(clicked.shot, untouched.shot, 400, 0, 540, 960), 0.01);
}

TEST_F(DevOverlayWindowTest, ItsPauseStopsTheGameAndItsStepRunsOneStep) {
    // The pause box and the step button of the first window (drawable 26, 244 and 100, 244 in a 540 x 960
    // window), in the game's screen.
    const Session paused = play(40, {3}, "10 tap 52 488\n20 tap 200 488\n22 tap 200 488\n");
    EXPECT_NEAR(paused.gameTime, 14 / 60.0, 1e-6); // 12 steps up to the click, then two single steps
    EXPECT_FALSE(paused.sawPress);
}

} // namespace
