// A child run's command line, read back by the program's own command line, gives the run the options it
// was built from: what a sweep or payback asks of a run is what the run plays. And the last line a failed
// run printed is what it said last.
#include "apps/smithyard/balance/ChildRun.h"
#include "apps/smithyard/cli/CommandLine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// Parses the arguments the way a main would, with args[0] as the program name. The pointers in
// argv borrow from `args`, which must outlive the parse. A usage error is recorded as a failure
// without stopping; default options are then returned, so the caller still has something to
// compare.
RunOptions readBack(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    auto parsed = CommandLine::parse(static_cast<int>(argv.size()), argv.data());
    if (const auto* usage = std::get_if<UsageError>(&parsed)) ADD_FAILURE() << usage->message;
    return std::holds_alternative<RunOptions>(parsed) ? std::get<RunOptions>(parsed) : RunOptions{};
}

void expectSameRun(const RunOptions& a, const RunOptions& b) {
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.save, b.save);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.clockStart, b.clockStart);
    // The sizes must match before the loop, which indexes both lists by the first one's size. A
    // mismatch leaves only this helper, so the caller goes on to its next run.
    ASSERT_EQ(a.overrides.size(), b.overrides.size());
    for (size_t i = 0; i < a.overrides.size(); ++i)
        EXPECT_EQ(a.overrides[i].text, b.overrides[i].text);
    EXPECT_EQ(a.logFile, b.logFile);
    EXPECT_EQ(a.reportDir, b.reportDir);
    EXPECT_EQ(a.persona, b.persona);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.quiet, b.quiet);
    EXPECT_EQ(a.failOnStall, b.failOnStall);
    EXPECT_EQ(a.buy, b.buy);
    EXPECT_EQ(a.replay, b.replay);
    // Minutes and frame rate have to survive the round trip only for a run that is not a replay.
    if (!a.replay) {
        EXPECT_EQ(a.minutes, b.minutes);
        EXPECT_EQ(a.frameRate, b.frameRate);
    }
}

TEST(ChildRunTest, ItsCommandLineReadsBackToTheOptionsItWasBuiltFrom) {
    RunOptions plain;
    plain.scene = "content/shop.json";
    plain.save = "/tmp/runs/seed-3/save.sqlite";
    plain.seed = 3;

    RunOptions everything = plain;
    everything.minutes = 2.5;
    everything.frameRate = 30;
    everything.persona = PersonaKind::Tapper;
    // The value holds a space, so it has to stay a single element of the argument list.
    everything.buy = "clerk 2";
    // The offset keeps this apart from the default, so an argument that got lost would show up as
    // a difference.
    everything.clockStart = SessionOptions::kDefaultClockStart + 86400 + 61;
    everything.speed = 4;
    everything.reportDir = "/tmp/runs/seed-3";
    everything.logFile = "/tmp/runs/seed-3/game.log";
    everything.quiet = true;
    everything.failOnStall = true;
    // Overrides are compared index by index, so their order must survive too.
    everything.overrides = {Override::parse("HUD/ShopPanel/Clerk1:Slot.price=100"),
                            Override::parse("Managers/Bank:BankManager.initialCoin=234")};

    RunOptions replay = plain;
    replay.replay = "/tmp/session.txt";

    for (const RunOptions& options : {plain, everything, replay}) {
        const auto args = ChildRun::arguments(options, "smithyard");
        EXPECT_EQ(args.at(0), "smithyard");
        expectSameRun(readBack(args), options);
    }
}

TEST(ChildRunTest, TheLastLineIsTheLastThatIsNotEmpty) {
    const testing_support::TempFolder temp("lastline");
    const fs::path file = temp / "run.log";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. The closing blank line is what lastLine has to skip.
    std::ofstream(file) << "Fresh shop\nsmithyard run: the shop does not load: x.json\n\n";
    EXPECT_EQ(ChildRun::lastLine(file), "smithyard run: the shop does not load: x.json");
    // A log that does not exist yields an empty string.
    EXPECT_EQ(ChildRun::lastLine(temp / "absent.log"), "");
}

} // namespace
