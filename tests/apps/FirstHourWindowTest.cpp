// The first minutes in a real window at phone size, with real taps and the screenshot's pixels: the first
// counter upgrade cannot strand a fresh shop (it is refused with what it needs, and the clerk still
// serves), a hire closes the Shop panel so that its crate shows, one panel is open at a time and a tap
// outside closes it, a greyed offer looks the same while pressed, and a paying customer shows what it paid.
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/window/PlayCommand.h"
#include "engine/assembly/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "front/window/FrontLayer.h"
#include "front/window/GameWindow.h"
#include "front/window/Letterbox.h"
#include "front/window/PlayLoop.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"
#include "tests/support/FileText.h"
#include "tests/support/ShotImage.h"
#include "tests/support/WindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

using Rgb = std::array<int, 3>;

// The game's 1080 x 1920 screen maps onto the 540 x 960 window at half size, without bars.
std::pair<int, int> at(engine::Vec2 screen) {
    return {static_cast<int>(screen.x / 2), static_cast<int>(screen.y / 2)};
}

int brightness(const Rgb& c) {
    return (c[0] + c[1] + c[2]) / 3;
}

// Pixels within `tolerance` of `colour` in a rectangle of the game's screen.
int pixelsLike(const ShotImage& shot, Rgb colour, int tolerance, engine::Vec2 min, engine::Vec2 max) {
    int n = 0;
    for (int y = at(min).second; y < at(max).second; ++y)
        for (int x = at(min).first; x < at(max).first; ++x) {
            const Rgb c = shot.at(x, y);
            if (std::abs(c[0] - colour[0]) <= tolerance && std::abs(c[1] - colour[1]) <= tolerance &&
                std::abs(c[2] - colour[2]) <= tolerance)
                ++n;
        }
    return n;
}

const Rgb kRefusalText{255, 235, 225}; // "Need N more"
const Rgb kPaidText{246, 190, 60};     // "+N"

// Places on the game's screen, from the shop's content.
const engine::Vec2 kShopButton{200, 1820}, kUpgradeButton{540, 1820};
const engine::Vec2 kFirstClerk{540, 570}, kSecondOffer{540, 720}; // rows of the Shop panel
const engine::Vec2 kUpgradeBuy{540, 1582};
const engine::Vec2 kInShopPanelOnly{115, 800}; // the Shop panel's margin, above where the Upgrade panel shows
const engine::Vec2 kInUpgradePanel{540, 1330};
const engine::Vec2 kFloorAbovePanels{300, 370};

std::string tap(long long frame, engine::Vec2 p) {
    return std::to_string(frame) + " tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// Taps every crate once it has popped up, as a player would: the crate of a hire and the forges'.
class CrateTapper : public front::FrontLayer {
public:
    void drawFrame(front::PlayLoop& loop) override {
        engine::Scene& scene = loop.scene();
        if (scene.frameCount() < last_ + 20) return;
        for (game::BoxCrate* crate : scene.findAll<game::BoxCrate>()) {
            if (crate->opened() || crate->node().localScale().x < 0.99f * crate->ogScale.x) continue;
            const auto* box = crate->object().getComponent<engine::BoxCollider>();
            const engine::Vec3 s = scene.mainCamera()->worldToScreen(
                crate->node().transformPoint(box ? box->center() : engine::Vec3(0)));
            const engine::Vec2 w = front::Letterbox::toWindow({s.x, s.y}, loop.window().size());
            for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.windowID = loop.window().id();
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(w.x);
                e.button.y = static_cast<int>(w.y);
                SDL_PushEvent(&e);
            }
            last_ = scene.frameCount();
            return;
        }
    }

private:
    uint64_t last_ = 100; // after the scripted taps
};

// Where the first crate stood on the screen in the last frame.
class CrateWatcher : public front::FrontLayer {
public:
    std::optional<engine::Vec2> crate;
    void drawFrame(front::PlayLoop& loop) override {
        crate.reset();
        for (game::BoxCrate* c : loop.scene().findAll<game::BoxCrate>())
            if (c->willSpawn) {
                const engine::Vec3 s = loop.scene().mainCamera()->worldToScreen(
                    c->node().transformPoint(engine::Vec3(0.0f, 0.8f, 0.0f)));
                crate = engine::Vec2(s.x, s.y);
            }
    }
};

// Ends the session a moment after the balance first rises, so that its screenshot shows the payment.
class PaymentWatcher : public front::FrontLayer {
public:
    std::optional<long long> frame; // the frame shown when the balance first rose
    void drawFrame(front::PlayLoop& loop) override {
        const auto& bank = game::BankManager::instance;
        if (!bank || !bank->currency.UpdateUI) return;
        const double coins = bank->GetCurrentCoins();
        if (!frame && last_ && coins > *last_) frame = loop.framesShown();
        last_ = coins;
        if (frame && loop.framesShown() >= *frame + 12) loop.requestQuit();
    }

private:
    std::optional<double> last_;
};

class FirstHourWindowTest : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!hasDisplay()) return;
        dir = fs::temp_directory_path() / ("smithyard-first-hour-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A fresh shop played for `frames` with the scripted taps; the last frame's screenshot.
    ShotImage play(const std::string& taps, long long frames, front::FrontLayer* layer = nullptr,
                   bool report = false) {
        return play(taps, frames,
                    layer ? std::vector<front::FrontLayer*>{layer} : std::vector<front::FrontLayer*>{},
                    report);
    }
    ShotImage play(const std::string& taps, long long frames, const std::vector<front::FrontLayer*>& layers,
                   bool report = false) {
        ++sessions_;
        const std::string name = "session-" + std::to_string(sessions_);
        PlayOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.save = dir / (name + ".sqlite");
        o.width = 540;
        o.height = 960;
        o.frames = frames;
        o.screenshot = dir / (name + ".png");
        const fs::path input = dir / (name + ".txt");
        std::ofstream(input) << taps;
        o.input = input;
        if (report) o.reportDir = dir / name;
        std::ostringstream out, err;
        const auto addLayers = [&layers](front::PlayLoop& loop) {
            for (front::FrontLayer* layer : layers)
                loop.addLayer(*layer);
        };
        int code = PlayCommand::run(o, out, err, addLayers);
        // A virtual display shared by many test runs at once is now and then not there for a moment; the
        // session is tried again on a fresh save rather than failing on what the shop did not do.
        for (int again = 0; again < 3 && code == kExitWindow; ++again) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            fs::remove(o.save);
            err.str("");
            code = PlayCommand::run(o, out, err, addLayers);
        }
        EXPECT_EQ(code, kExitOk) << err.str();
        if (report) summary = nlohmann::json::parse(fileText(dir / name / "summary.json"));
        return ShotImage::read(*o.screenshot);
    }

    fs::path dir;
    nlohmann::json summary;
    int sessions_ = 0;
};

TEST_F(FirstHourWindowTest, TheFirstUpgradeIsRefusedWithWhatItNeedsAndTheClerkStillServes) {
    const std::string upgrade = tap(10, kUpgradeButton);
    const ShotImage refused = play(upgrade + tap(40, kUpgradeBuy), 55, nullptr, true);
    const ShotImage looked = play(upgrade, 55);
    const engine::Vec2 min{200, 1390}, max{880, 1560}; // above the Buy button, where the answer rises
    EXPECT_GT(pixelsLike(refused, kRefusalText, 12, min, max), 40)
        << "no \"Need 10 more\" over the Buy button";
    EXPECT_LT(pixelsLike(looked, kRefusalText, 12, min, max), 5);
    EXPECT_EQ(summary["coins"], 50.0) << "the upgrade took coins it should not have";
    EXPECT_EQ(summary["coin_multiplier"], 1.0);

    // Then the clerk is still affordable, comes out of its crate and serves.
    CrateTapper crates;
    play(upgrade + tap(40, kUpgradeBuy) + tap(60, kShopButton) + tap(90, kFirstClerk), 1800, &crates, true);
    EXPECT_EQ(summary["clerks"], 1);
    EXPECT_GT(summary["coins_earned"].get<double>(), 0.0) << summary.dump(1);
}

TEST_F(FirstHourWindowTest, AHireClosesTheShopPanelAndItsCrateShowsWhereItLands) {
    CrateWatcher watcher;
    const ShotImage shot = play(tap(10, kShopButton) + tap(40, kFirstClerk), 75, &watcher);
    ASSERT_TRUE(watcher.crate) << "no crate after the hire";
    EXPECT_GT(brightness(shot.at(at(kInShopPanelOnly))), 90) << "the Shop panel is still open";
    const Rgb crate = shot.at(at(*watcher.crate));
    EXPECT_GT(crate[0], crate[2] + 40)
        << "no wooden crate where it landed: " << crate[0] << "," << crate[1] << "," << crate[2];
}

TEST_F(FirstHourWindowTest, OnePanelIsOpenAtATimeAndATapOutsideClosesIt) {
    struct Case {
        const char* what;
        engine::Vec2 second; // tapped with the Shop panel open
        bool shopOpen, upgradeOpen;
    };
    const std::vector<Case> cases = {
        {"the Upgrade button", kUpgradeButton, false, true},
        {"the floor above the panel", kFloorAbovePanels, false, false},
        {"a greyed offer on the panel", kSecondOffer, true, false},
    };
    for (const Case& c : cases) {
        const ShotImage shot = play(tap(10, kShopButton) + tap(40, c.second), 60);
        EXPECT_EQ(brightness(shot.at(at(kInShopPanelOnly))) < 70, c.shopOpen) << c.what;
        EXPECT_EQ(brightness(shot.at(at(kInUpgradePanel))) < 70, c.upgradeOpen) << c.what;
    }
}

TEST_F(FirstHourWindowTest, AGreyedOfferLooksTheSameWhilePressedAnAffordableOneDoesNot) {
    const std::string open = tap(10, kShopButton);
    const auto held = [&](engine::Vec2 row) {
        return play(open + "40 press " + std::to_string(row.x) + " " + std::to_string(row.y) + "\n", 46);
    };
    const ShotImage still = play(open, 46);
    // Inside each row, left of its text (the greyed row shakes a little, the lit one shrinks a little).
    const engine::Vec2 greyed{180, kSecondOffer.y}, lit{220, kFirstClerk.y};
    const Rgb greyedHeld = held(kSecondOffer).at(at(greyed)), greyedStill = still.at(at(greyed));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(greyedHeld[i], greyedStill[i], 4) << "a greyed offer changed while pressed";
    EXPECT_LT(brightness(held(kFirstClerk).at(at(lit))), brightness(still.at(at(lit))) - 15)
        << "an affordable offer should look pressed";
}

TEST_F(FirstHourWindowTest, APayingCustomerShowsWhatItPaid) {
    const std::string hire = tap(10, kShopButton) + tap(40, kFirstClerk);
    CrateTapper crates;
    PaymentWatcher paid;
    const ShotImage justAfter = play(hire, 3000, std::vector<front::FrontLayer*>{&crates, &paid});
    ASSERT_TRUE(paid.frame) << "nobody paid in 50 s";
    CrateTapper sameCrates;
    const ShotImage justBefore = play(hire, *paid.frame - 2, &sameCrates);
    const engine::Vec2 floorMin{0, 150}, floorMax{1080, 1690};
    EXPECT_GT(pixelsLike(justAfter, kPaidText, 10, floorMin, floorMax),
              pixelsLike(justBefore, kPaidText, 10, floorMin, floorMax) + 25)
        << "no \"+N\" rose when the first customer paid";
}

} // namespace
