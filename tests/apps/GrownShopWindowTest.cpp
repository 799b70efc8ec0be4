// The grown shop in a real window (under the virtual display the tests are started with): a forge shows
// its level, so the station itself looks different at every level, from 0 to the top.
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/window/PlayCommand.h"
#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"
#include "engine/store/SqliteStore.h"
#include "front/window/FrontLayer.h"
#include "front/window/PlayLoop.h"
#include "game/economy/ForgerManager.h"
#include "tests/support/ShotImage.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

class Probe : public front::FrontLayer {
public:
    std::function<void(front::PlayLoop&)> each;
    void drawFrame(front::PlayLoop& loop) override {
        if (each) each(loop);
    }
};

class GrownShopWindowTest : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!hasDisplay()) return;
        dir = fs::temp_directory_path() / ("smithyard-grown-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    fs::path dir;
};

// The casting forge from a save at each level, in a window of half the game's screen: the square around it
// in the screenshot, and the forge's top level.
struct ForgeLook {
    std::vector<std::array<int, 3>> pixels;
    int maxLevel = 0;
};

constexpr int kHalf = 45; // pixels each side of the forge's centre in the screenshot

TEST_F(GrownShopWindowTest, AForgeLooksDifferentAtEveryLevel) {
    std::vector<ForgeLook> looks;
    for (int level = 0;; ++level) {
        const fs::path save = dir / ("level-" + std::to_string(level) + ".sqlite");
        {
            engine::SqliteStore store(save);
            store.setInt("FFO01", level);
            store.save();
        }
        PlayOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.save = save;
        o.width = 540;
        o.height = 960;
        o.frames = 5;
        o.screenshot = dir / "shot.png";
        engine::Vec3 centre{0.0f};
        ForgeLook look;
        Probe probe;
        probe.each = [&](front::PlayLoop& loop) {
            for (game::ForgerManager* f : loop.scene().findAll<game::ForgerManager>())
                if (f->keyid == "FFO01") {
                    centre = loop.scene().mainCamera()->worldToScreen(f->node().position() +
                                                                      engine::Vec3(0, 1.5f, 0));
                    look.maxLevel = f->maxLevel();
                }
        };
        std::ostringstream out, err;
        ASSERT_EQ(PlayCommand::run(o, out, err, [&](front::PlayLoop& loop) { loop.addLayer(probe); }),
                  kExitOk)
            << err.str();
        const ShotImage shot = ShotImage::read(dir / "shot.png");
        ASSERT_EQ(shot.width, 540);
        const int cx = static_cast<int>(centre.x / 2), cy = static_cast<int>(centre.y / 2);
        for (int y = cy - kHalf; y < cy + kHalf; ++y)
            for (int x = cx - kHalf; x < cx + kHalf; ++x)
                look.pixels.push_back(shot.at(x, y));
        looks.push_back(look);
        ASSERT_GE(look.maxLevel, 8);
        if (level == look.maxLevel) break;
    }
    for (size_t level = 1; level < looks.size(); ++level) {
        size_t changed = 0;
        for (size_t i = 0; i < looks[level].pixels.size(); ++i) {
            const auto a = looks[level].pixels[i], b = looks[level - 1].pixels[i];
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
        }
        EXPECT_GT(changed, 40u) << "level " << level << " looks like level " << level - 1;
    }
}

} // namespace
