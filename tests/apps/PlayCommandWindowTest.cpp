// `smithyard play` in a real window (under the virtual display the tests are started with): what the
// first frame shows, clicks, finger taps and a resized window reaching the game's buttons through SDL's
// own event queue, a tap opening a crate, a recorded session replayed headless to the same end, a bad save
// refused untouched, and the program's own `play` reaching the window program. The sessions are scripted: one
// game step per frame, so they are repeatable.
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/window/PlayCommand.h"
#include "engine/assembly/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "front/window/FrontLayer.h"
#include "front/window/GameWindow.h"
#include "front/window/Letterbox.h"
#include "front/window/PlayLoop.h"
#include "game/economy/BoxCrate.h"
#include "game/shopfloor/Counter.h"
#include "game/workshop/NPCAIclerk.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShotImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// Where a point of the game's 1080 x 1920 screen shows in a screenshot of the letterboxed window.
std::pair<int, int> inShot(const ShotImage& shot, engine::Vec2 screen) {
    const float scale = std::min(shot.width / 1080.0f, shot.height / 1920.0f);
    const float left = (shot.width - 1080.0f * scale) / 2, top = (shot.height - 1920.0f * scale) / 2;
    return {static_cast<int>(left + screen.x * scale), static_cast<int>(top + screen.y * scale)};
}

// A report's summary without the wall-clock figures, which no two sessions share.
nlohmann::json gameSummary(const fs::path& summaryJson) {
    nlohmann::json j = nlohmann::json::parse(fileText(summaryJson));
    j.erase("wall_seconds");
    j.erase("speed_ratio");
    j.erase("inputs"); // how each was started: a window, or a replay of its recording
    return j;
}

// A layer that looks at the running game each frame and may act through SDL's queue, as a player would.
class Probe : public front::FrontLayer {
public:
    std::function<void(front::PlayLoop&)> each;
    void drawFrame(front::PlayLoop& loop) override {
        if (each) each(loop);
    }
};

void pushClick(front::PlayLoop& loop, engine::Vec2 screen) {
    const engine::Vec2 w = front::Letterbox::toWindow(screen, loop.window().size());
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = loop.window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(std::lround(w.x));
        e.button.y = static_cast<int>(std::lround(w.y));
        SDL_PushEvent(&e);
    }
}

// Taps each crate once it has popped up, through SDL's queue, as a player would.
class CrateTapper : public front::FrontLayer {
public:
    int taps = 0;
    void drawFrame(front::PlayLoop& loop) override {
        engine::Scene& scene = loop.scene();
        if (scene.frameCount() < 80 || scene.frameCount() < lastTap_ + 20) return; // the shop panel is closed
        for (game::BoxCrate* crate : scene.findAll<game::BoxCrate>()) {
            if (crate->opened() || crate->node().localScale().x < 0.99f * crate->ogScale.x) continue;
            engine::Vec3 centre = crate->node().position();
            if (const auto* box = crate->object().getComponent<engine::BoxCollider>())
                centre = crate->node().transformPoint(box->center());
            const engine::Vec3 s = scene.mainCamera()->worldToScreen(centre);
            pushClick(loop, {s.x, s.y});
            ++taps;
            lastTap_ = scene.frameCount();
            return;
        }
    }

private:
    uint64_t lastTap_ = 0;
};

constexpr const char* kBuyTheFirstClerk = "10 tap 200 1820\n" // the shop button
                                          "40 tap 540 570\n"  // the first clerk's slot
                                          "60 tap 920 440\n"; // the panel's close button

class PlayWindowTest : public testing_support::WindowTest {
protected:
    PlayOptions options(long long frames, int width = 270, int height = 480) const {
        PlayOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.save = dir / "save.sqlite";
        o.width = width;
        o.height = height;
        o.frames = frames;
        o.screenshot = dir / "shot.png";
        return o;
    }
    fs::path script(const std::string& text) const {
        const fs::path file = dir / "input.txt";
        std::ofstream(file) << text;
        return file;
    }
    int play(const PlayOptions& o, const std::function<void(front::PlayLoop&)>& setUp = {}) {
        out.str("");
        err.str("");
        return PlayCommand::run(o, out, err, setUp);
    }

    testing_support::TempFolder folder{"play"};
    const fs::path dir = folder.path();
    std::ostringstream out, err;
};

TEST_F(PlayWindowTest, TheFirstFrameShowsTheFloorTheCountersAndTheHud) {
    // A square window: the portrait game area is 270 x 480 from x 105, a quarter of the game's screen.
    const auto window = [](engine::Vec2 screen) { return engine::Vec2{105 + screen.x / 4, screen.y / 4}; };
    engine::Vec2 counter{0.0f};
    Probe probe;
    probe.each = [&](front::PlayLoop& loop) {
        engine::Scene& scene = loop.scene();
        if (auto* c = scene.findFirst<game::Counter>()) {
            const engine::Vec3 s = scene.mainCamera()->worldToScreen(c->node().position());
            counter = {s.x, s.y};
        }
    };
    ASSERT_EQ(play(options(1, 480, 480), [&](front::PlayLoop& loop) { loop.addLayer(probe); }), kExitOk)
        << err.str();
    const ShotImage shot = ShotImage::read(dir / "shot.png");
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 480);
    const auto pixel = [&](engine::Vec2 p) { return shot.at(static_cast<int>(p.x), static_cast<int>(p.y)); };
    const auto brightness = [](std::array<int, 3> c) { return (c[0] + c[1] + c[2]) / 3; };

    // Bars alike on both sides and dark.
    EXPECT_EQ(shot.at(10, 240), shot.at(470, 240));
    EXPECT_LT(brightness(shot.at(10, 240)), 40);
    // Bare floor: light boards, nearly grey.
    const auto floor = pixel(window({300, 1400}));
    EXPECT_GT(brightness(floor), 100);
    EXPECT_LT(std::abs(floor[0] - floor[2]), 60);
    // A counter stands out from the floor.
    ASSERT_GT(counter.y, 0) << "no counter on the screen";
    int counterDarkest = 255;
    const engine::Vec2 c = window(counter);
    for (int y = static_cast<int>(c.y) - 8; y <= static_cast<int>(c.y) + 2; ++y)
        for (int x = static_cast<int>(c.x) - 8; x <= static_cast<int>(c.x) + 8; ++x)
            counterDarkest = std::min(counterDarkest, brightness(shot.at(x, y)));
    EXPECT_LT(counterDarkest, brightness(floor) - 60) << "no counter where the camera sees it";
    // The HUD: the shop button is warm and light, the bar under it dark.
    const auto shop = pixel(window({200, 1820}));
    EXPECT_GT(shop[0], shop[2] + 40);
    EXPECT_GT(brightness(shop), 120);
    EXPECT_LT(brightness(pixel(window({20, 1900}))), 80);
    // The coin label's area holds text: light strokes on a darker ground.
    int darkest = 255, lightest = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 105 + 85; x < 105 + 185; ++x) {
            darkest = std::min(darkest, brightness(shot.at(x, y)));
            lightest = std::max(lightest, brightness(shot.at(x, y)));
        }
    EXPECT_GT(lightest - darkest, 80) << "the coin label is empty";
    EXPECT_NE(out.str().find("coins              50"), std::string::npos) << out.str();
}

TEST_F(PlayWindowTest, AClickATapAndAResizedWindowAllReachTheShopButton) {
    struct Case {
        const char* name;
        int width, height;
        std::string input;
    };
    // The shop button's centre is at (200, 1820) on the game's screen. In a 480 x 480 window the game
    // area is 270 x 480 from x 105, so the button is at (105 + 50, 455) in the window.
    const Case cases[] = {
        {"a click on the screen", 270, 480, "5 press 200 1820\n7 release 200 1820\n"},
        {"a finger", 270, 480, "5 finger-down 0.185185 0.947917\n7 finger-up 0.185185 0.947917\n"},
        {"a click in a window made square", 270, 480,
         "2 resize 480 480\n5 mouse-down 155 455\n7 mouse-up 155 455\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOptions o = options(40, c.width, c.height); // the panel has finished opening by then
        o.input = script(c.input);
        bool panelOpen = false;
        Probe probe;
        probe.each = [&](front::PlayLoop& loop) {
            const engine::SceneObject* panel = loop.scene().find("HUD/ShopPanel");
            panelOpen = panel && panel->activeInHierarchy();
        };
        ASSERT_EQ(play(o, [&](front::PlayLoop& loop) { loop.addLayer(probe); }), kExitOk) << err.str();
        EXPECT_TRUE(panelOpen);
        // The panel's dark ground covers the floor, and its first offer (a clerk, affordable) is green.
        const ShotImage shot = ShotImage::read(dir / "shot.png");
        const auto ground = shot.at(inShot(shot, {115, 1500})); // beside the offers
        EXPECT_LT((ground[0] + ground[1] + ground[2]) / 3, 90);
        const auto offer = shot.at(inShot(shot, {540, 570}));
        EXPECT_GT(offer[1], offer[0] + 40);
        fs::remove(o.save);
    }
}

TEST_F(PlayWindowTest, ATapOpensTheCrateOfANewClerk) {
    PlayOptions o = options(240);
    o.input = script(kBuyTheFirstClerk);
    CrateTapper tapper;
    size_t clerks = 0;
    Probe probe;
    probe.each = [&](front::PlayLoop& loop) { clerks = loop.scene().findAll<game::NPCAIclerk>().size(); };
    ASSERT_EQ(play(o,
                   [&](front::PlayLoop& loop) {
                       loop.addLayer(tapper);
                       loop.addLayer(probe);
                   }),
              kExitOk)
        << err.str();
    EXPECT_GE(tapper.taps, 1);
    EXPECT_EQ(clerks, 1u);
}

TEST_F(PlayWindowTest, ARecordedSessionReplaysHeadlessToTheSameEnd) {
    // Buy a clerk, open its crate, look at the counter upgrade (too dear yet) and wait for the first
    // customers to pay.
    PlayOptions o = options(1400);
    o.input = script(kBuyTheFirstClerk + std::string("300 tap 540 1820\n" // the upgrade button
                                                     "320 tap 540 1550\n" // buy: not enough coins
                                                     "340 tap 900 1280\n" // close
                                                     ));
    o.record = dir / "session.txt";
    o.reportDir = dir / "played";
    CrateTapper tapper;
    ASSERT_EQ(play(o, [&](front::PlayLoop& loop) { loop.addLayer(tapper); }), kExitOk) << err.str();

    RunOptions r;
    r.scene = o.scene;
    r.save = dir / "replay.sqlite";
    r.replay = o.record;
    r.reportDir = dir / "replayed";
    r.quiet = true;
    std::ostringstream runOut, runErr;
    ASSERT_EQ(RunCommand::run(r, runOut, runErr), kExitOk) << runErr.str();

    const auto played = gameSummary(dir / "played" / "summary.json");
    EXPECT_EQ(gameSummary(dir / "replayed" / "summary.json"), played);
    EXPECT_EQ(fileText(dir / "replayed" / "timeline.csv"), fileText(dir / "played" / "timeline.csv"));
    ASSERT_EQ(played["purchases"].size(), 1u) << played.dump(1);
    EXPECT_EQ(played["purchases"][0]["what"], "slot Clerk1");
    EXPECT_EQ(played["clerks"], 1);
    EXPECT_GT(played["customers_served"].get<int>(), 0) << played.dump(1);
}

// What a player starts: the program's `play`, handed to the window program, plays the session asked for.
TEST_F(PlayWindowTest, TheProgramsPlayOpensTheWindowAndPlaysTheSession) {
    const PlayOptions o = options(30);
    const auto run = testing_support::ProgramRun::of(
        SMITHYARD_PROGRAM,
        {"smithyard", "play", "--scene", o.scene.string(), "--save", o.save.string(), "--size", "270x480",
         "--frames", "30", "--screenshot", o.screenshot->string()},
        {},
        // The window program unloads the graphics drivers as it ends, so the sanitiser build's leak checker
        // cannot name their libraries to pass over them; the sessions above check our own code for leaks.
        {{"LSAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const ShotImage shot = ShotImage::read(*o.screenshot);
    EXPECT_EQ(std::make_pair(shot.width, shot.height), std::make_pair(270, 480));
    EXPECT_NE(run.out.find("progress saved"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(o.save));
}

// A window session reports what it was started with, as a run does: a person played it, on this seed,
// scene, save and overrides, and whether the save held a game.
TEST_F(PlayWindowTest, TheReportSaysHowTheSessionWasStarted) {
    RunOptions earlier;
    earlier.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    earlier.save = dir / "save.sqlite";
    earlier.minutes = 3;
    earlier.quiet = true;
    std::ostringstream ignored;
    ASSERT_EQ(RunCommand::run(earlier, ignored, ignored), kExitOk); // a game to continue

    PlayOptions o = options(30);
    o.seed = 7;
    o.overrides = {Override::parse("Managers/Bank:BankManager.initialCoin=500")};
    o.reportDir = dir / "report";
    o.logFile = dir / "game.log";
    ASSERT_EQ(play(o), kExitOk) << err.str();
    const auto inputs = nlohmann::json::parse(fileText(dir / "report" / "summary.json"))["inputs"];
    EXPECT_EQ(inputs["persona"], "player");
    EXPECT_EQ(inputs["seed"], 7);
    EXPECT_EQ(inputs["scene"], o.scene.string());
    EXPECT_EQ(inputs["save"], o.save.string());
    EXPECT_EQ(inputs["overrides"], nlohmann::json::array({"Managers/Bank:BankManager.initialCoin=500"}));
    EXPECT_EQ(inputs["start"], "continued");
    EXPECT_EQ(inputs["content_hash"].get<std::string>().rfind("fnv1a64:", 0), 0u) << inputs.dump();
    EXPECT_NE(out.str().find("Continued the save"), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(dir / "game.log"));
}

// An X server of the test's own, that the test can take away. Empty when there is no Xvfb.
class OwnXServer {
public:
    OwnXServer() {
        int number[2];
        if (pipe(number) != 0) return;
        server_.emplace([&] {
            close(number[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(number[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1080x1920x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            return 127;
        });
        close(number[1]);
        pollfd ready{number[0], POLLIN, 0};
        char text[16] = {};
        if (poll(&ready, 1, 30'000) == 1 && read(number[0], text, sizeof text - 1) > 0)
            display_ = ":" + std::string(text, std::strcspn(text, "\n"));
        close(number[0]);
    }
    const std::string& display() const { return display_; }
    void takeAway() { server_->signal(SIGTERM); }

private:
    std::optional<testing_support::ChildProcess> server_;
    std::string display_;
};

int savedInt(const fs::path& save, const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "select value from prefs where key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
        if (query && sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

// The X server going away under play: Xlib would end the process at once, with exit code 1 and nothing
// saved. The session is saved first (the hire of a clerk, which waits for the next coin change to be
// flushed, included) and ends with exit code 7 and one line.
TEST_F(PlayWindowTest, TheDisplayGoingAwaySavesTheSessionAndEndsWithExitSeven) {
    OwnXServer server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb to take away";
    const PlayOptions o = options(1'000'000);
    const fs::path input = script(kBuyTheFirstClerk), errors = dir / "err.txt";
    testing_support::ChildProcess game([&] {
        const int errFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errFile, 2);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        setenv("DISPLAY", server.display().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        execl(SMITHYARD_PROGRAM, "smithyard", "play", "--scene", o.scene.c_str(), "--save", o.save.c_str(),
              "--size", "270x480", "--frames", "1000000", "--input", input.c_str(),
              static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_TRUE(game.whileRunningUntil([&] { return savedInt(o.save, "p_id0") == 1; })) << fileText(errors);
    server.takeAway();
    const auto status = game.wait();
    ASSERT_TRUE(status && WIFEXITED(*status)) << fileText(errors);
    EXPECT_EQ(WEXITSTATUS(*status), kExitWindow) << fileText(errors);
    const std::string said = fileText(errors);
    EXPECT_NE(
        said.find("smithyard play: the display went away (the X connection was lost); progress saved\n"),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find("X connection to"), std::string::npos) << said;
    EXPECT_EQ(savedInt(o.save, "unlockedClerks"), 1);
}

TEST_F(PlayWindowTest, ASaveThatCannotBeReadIsLeftAsItWas) {
    PlayOptions o = options(5);
    std::ofstream(o.save, std::ios::binary) << "not a save at all";
    const std::string before = fileText(o.save);
    EXPECT_EQ(play(o), kExitSave);
    EXPECT_NE(err.str().find("left as it is"), std::string::npos) << err.str();
    EXPECT_EQ(fileText(o.save), before);
}

} // namespace

// The graphics drivers are unloaded when the window closes, and the leak checker of the sanitiser build
// then cannot name the library a leak of theirs came from, so it cannot be told to ignore it. Keeping
// every library loaded in this test program lets the suppressions name them.
extern "C" int dlclose(void*) {
    return 0;
}
