// `smithyard play` where no window can be had, its arguments are wrong or the window program beside it is
// missing: one clear message, its exit code, and the save exactly as it was.
#include "apps/smithyard/window/PlayCommand.h"
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "tests/support/FileText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// parse returns a variant, so each check first asks which alternative it holds. The ASSERT ends
// the test before std::get could throw on the wrong one.
TEST(PlayCommandLineTest, BadArgumentsAreUsageErrors) {
    // Each list has one suspect option, so a failure points at it. "540x960x2" and "1.5" begin
    // with a readable number: a parser that stopped at the first odd character would accept them
    // as 540x960 and 1. "10x10" has the right form and is refused for its values.
    const std::vector<std::vector<const char*>> bad = {
        {"smithyard", "play", "--size", "big"},
        {"smithyard", "play", "--size", "10x10"},
        {"smithyard", "play", "--size", "540x960x2"},
        {"smithyard", "play", "--frames", "0"},
        {"smithyard", "play", "--frames", "1.5"},
        {"smithyard", "play", "--frames", "+5"},
        {"smithyard", "play", "--fly"},
        // The options every shop session takes, checked as run checks them.
        {"smithyard", "play", "--seed", "-1"},
        {"smithyard", "play", "--save", "/tmp/"},
        {"smithyard", "play", "--clock", "tomorrow"},
        {"smithyard", "play", "--set", "no-override-here"},
    };
    for (const auto& args : bad) {
        auto parsed = CommandLine::parse(static_cast<int>(args.size()), args.data());
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << args.back();
        EXPECT_NE(std::get<UsageError>(parsed).message.find("play"), std::string::npos);
    }
    const std::vector<const char*> good = {"smithyard", "play", "--size", "800x600", "--seed", "3"};
    auto parsed = CommandLine::parse(static_cast<int>(good.size()), good.data());
    ASSERT_TRUE(std::holds_alternative<PlayOptions>(parsed));
    EXPECT_EQ(std::get<PlayOptions>(parsed).width, 800);
    EXPECT_EQ(std::get<PlayOptions>(parsed).height, 600);
    const std::vector<const char*> session = {
        "smithyard",           "play",  "--set",   "Managers/Bank:BankManager.initialCoin=7", "--clock",
        "2026-05-01T12:00:00", "--log", "game.log"};
    parsed = CommandLine::parse(static_cast<int>(session.size()), session.data());
    ASSERT_TRUE(std::holds_alternative<PlayOptions>(parsed));
    // This refers into parsed, so parsed must not be assigned again while play is in use; the last
    // parse below goes into a temporary instead.
    const PlayOptions& play = std::get<PlayOptions>(parsed);
    ASSERT_EQ(play.overrides.size(), 1u);
    EXPECT_EQ(play.overrides[0].text, "Managers/Bank:BankManager.initialCoin=7");
    // January to April 2026 is 31 + 28 + 31 + 30 = 120 days, and three hours more make 10,378,800
    // seconds. The sum therefore holds for a default start of 09:00 on 1 January 2026.
    EXPECT_EQ(play.clockStart,
              SessionOptions::kDefaultClockStart + (31 + 28 + 31 + 30) * 86400.0 + 3 * 3600.0);
    EXPECT_EQ(play.logFile, fs::path("game.log"));
    // A replay and a persona are refused together, here for run rather than play.
    const std::vector<const char*> replayWithPersona = {"smithyard", "run",       "--replay",
                                                        "x.txt",     "--persona", "none"};
    EXPECT_TRUE(std::holds_alternative<UsageError>(
        CommandLine::parse(static_cast<int>(replayWithPersona.size()), replayWithPersona.data())));
}

class PlayWithoutWindowTest : public ::testing::Test {
protected:
    // Runs before each test, so each one gets its own folder and save. A failed ASSERT in here
    // keeps the test body from running.
    void SetUp() override {
        options.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        options.save = dir / "save.sqlite";
        options.frames = 5;
        // A save with a game in it, whose bytes must not change.
        RunOptions run;
        run.scene = options.scene;
        run.save = options.save;
        // Six seconds of play.
        run.minutes = 0.1;
        run.quiet = true;
        std::ostringstream ignored;
        ASSERT_EQ(RunCommand::run(run, ignored, ignored), kExitOk);
        // Read after the run has returned, so these bytes include what it wrote to the file.
        before = fileText(options.save);
    }

    // Declared before dir, which is initialised from it: members are set up in the order of their
    // declaration.
    testing_support::TempFolder folder{"nowindow"};
    const fs::path dir = folder.path();
    PlayOptions options;
    std::string before;
    std::ostringstream out, err;
};

TEST_F(PlayWithoutWindowTest, NoDisplayIsExitSevenAndTheSaveIsUntouched) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(PlayCommand::run(options, out, err), kExitWindow);
    const std::string said = err.str();
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    // One newline means one line of message, with nothing else printed around it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(fileText(options.save), before);
}

TEST_F(PlayWithoutWindowTest, AnInputFileThatDoesNotReadIsAUsageError) {
    options.input = dir / "input.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before run
    // reads it. The first line is valid and the second is not, hence "input.txt:2" below.
    std::ofstream(*options.input) << "5 press 200 1820\n6 wave\n";
    // The display variables are not cleared in this test, so the usage error has to come out with
    // or without a display.
    EXPECT_EQ(PlayCommand::run(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("input.txt:2: unknown action \"wave\""), std::string::npos) << err.str();
    EXPECT_EQ(fileText(options.save), before);
}

// The program hands `play` to the window program beside it, which then ends the process with play's own
// message and code; without that program, it still reads the command line itself and names the file.
TEST_F(PlayWithoutWindowTest, TheProgramHandsPlayToTheWindowProgramBesideIt) {
    const fs::path alone = dir / "alone" / "smithyard";
    // copy_file does not create missing folders, so the parent has to exist first.
    fs::create_directories(alone.parent_path());
    fs::copy_file(SMITHYARD_PROGRAM, alone);
    struct Case {
        fs::path program;
        std::vector<std::string> more;
        int code;
        std::string says;
    };
    // The last case has two things wrong, a bad size and no window program; expecting the usage
    // code pins down that the arguments are checked first.
    const std::vector<Case> cases = {
        {SMITHYARD_PROGRAM, {}, kExitWindow, "no display"},
        {alone, {}, kExitWindow, (alone.parent_path() / "smithyard-window").string() + " does not start"},
        {alone, {"--size", "big"}, kExitUsage, "--size: must be WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "smithyard",           "play",     "--scene", options.scene.string(), "--save",
            options.save.string(), "--frames", "5"};
        // The extra arguments go after a complete, valid command line, so "--size big" is the one
        // thing that differs from the case before it.
        args.insert(args.end(), c.more.begin(), c.more.end());
        // The display variables are named for this run as well, since the test may be run without
        // the one that unsets them in this process.
        const auto run = testing_support::ProgramRun::of(c.program, args,
                                                         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        EXPECT_EQ(run.code, c.code) << c.program << " " << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The cases share one save, so it is compared after each of them and a change shows up at
        // the case that made it.
        EXPECT_EQ(fileText(options.save), before);
    }
}

} // namespace
