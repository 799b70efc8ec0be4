// What-if payback: from a copy of a save, every affordable purchase is played with and without over the same
// seeds; the save itself is never touched.
#include "apps/smithyard/balance/PaybackCommand.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// A fresh shop of `coins` played for three seconds by nobody onto `save`: a save with nothing bought.
RunOptions freshShop(const fs::path& save, int coins) {
    RunOptions fresh;
    fresh.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    fresh.save = save;
    fresh.minutes = 0.05;
    fresh.persona = PersonaKind::None;
    fresh.quiet = true;
    fresh.overrides = {Override::parse("Managers/Bank:BankManager.initialCoin=" + std::to_string(coins))};
    return fresh;
}

TEST(PaybackCommandTest, EveryAffordablePurchaseIsPlayedFromACopyOfTheSave) {
    const testing_support::TempFolder temp("payback-test");
    const std::filesystem::path& dir = temp.path();
    const RunOptions fresh = freshShop(dir / "save.sqlite", 400);
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand::run(fresh, out, err), kExitOk) << err.str();
    const std::string before = fileText(fresh.save);

    PaybackOptions o;
    o.scene = fresh.scene;
    o.save = fresh.save;
    o.minutes = 2;
    o.seeds = 2;
    o.program = SMITHYARD_PROGRAM;
    // Coins for both the first clerk and the first counter upgrade, so that the order of the two is told.
    o.overrides = {Override::parse("Managers/Bank:BankManager.initialCoin=60")};
    out.str("");
    ASSERT_EQ(PaybackCommand::run(o, out, err), kExitOk) << err.str();
    const std::string table = out.str();
    // With no clerk nothing is served: the first clerk is what pays back, and it comes first.
    const size_t clerk = table.find("clerk 1"), upgrade = table.find("counter upgrade 2");
    ASSERT_NE(clerk, std::string::npos) << table;
    ASSERT_NE(upgrade, std::string::npos) << table;
    EXPECT_LT(clerk, upgrade) << table;
    EXPECT_EQ(fileText(fresh.save), before);

    // Every offer is listed, affordable or not, with the wait to afford it.
    EXPECT_NE(table.find("expansion 3"), std::string::npos) << table;
    EXPECT_NE(table.find("afford in"), std::string::npos) << table;

    o.save = dir / "missing.sqlite";
    EXPECT_EQ(PaybackCommand::run(o, out, err), kExitSave);

    // Without a save at hand: the greedy player makes one to the minute asked.
    o.minutesIn = 3;
    out.str("");
    ASSERT_EQ(PaybackCommand::run(o, out, err), kExitOk) << err.str();
    EXPECT_EQ(out.str().find("clerk 1 "), std::string::npos)
        << "the greedy player hires the first clerk at once\n"
        << out.str();
    EXPECT_NE(out.str().find("clerk 2"), std::string::npos) << out.str();
}

// Numbers no run could play are refused before anything starts, however the options were set.
TEST(PaybackCommandTest, NumbersNoRunCouldPlayAreUsageErrors) {
    for (const auto& [minutes, frameRate] : {std::pair{std::nan(""), 60.0}, std::pair{-1.0, 60.0},
                                             std::pair{HUGE_VAL, 60.0}, std::pair{10.0, std::nan("")}}) {
        PaybackOptions o;
        o.save = "some.sqlite";
        o.minutes = minutes;
        o.frameRate = frameRate;
        std::ostringstream out, err;
        EXPECT_EQ(PaybackCommand::run(o, out, err), kExitUsage) << minutes << " " << frameRate;
        EXPECT_NE(err.str().find("must be a number"), std::string::npos) << err.str();
    }
}

// After a crash, the newest saves sit in the log beside the file: payback starts from them, not from the
// file alone, which may be purchases behind.
TEST(PaybackCommandTest, TheSaveIsReadWithTheLogBesideIt) {
    const testing_support::TempFolder temp("payback-log");
    const fs::path& dir = temp.path();
    const RunOptions fresh = freshShop(dir / "save.sqlite", 5);
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand::run(fresh, out, err), kExitOk) << err.str();
    // A game killed after a payment: the balance that buys a clerk is in the log alone.
    const pid_t killed = fork();
    if (killed == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(fresh.save.c_str(), &db);
        _exit(sqlite3_exec(
            db,
            "pragma journal_mode=wal; insert into prefs values('cash', 400.0) on conflict(key) do "
            "update set value = excluded.value",
            nullptr, nullptr, nullptr));
    }
    int status = 0;
    waitpid(killed, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(fresh.save.string() + "-wal"));

    PaybackOptions o;
    o.scene = fresh.scene;
    o.save = fresh.save;
    o.minutes = 1;
    o.seeds = 1;
    o.overrides = fresh.overrides; // the file alone holds no balance yet: it would start from 5 coins
    o.program = SMITHYARD_PROGRAM;
    out.str("");
    ASSERT_EQ(PaybackCommand::run(o, out, err), kExitOk) << err.str();
    EXPECT_NE(out.str().find("clerk 1"), std::string::npos) << out.str();
}

} // namespace
