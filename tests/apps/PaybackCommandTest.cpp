// What-if payback: from a copy of a save, every affordable purchase is played with and without over the same
// seeds; the save itself is never touched.
#include "apps/smithyard/balance/PaybackCommand.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

TEST(PaybackCommandTest, EveryAffordablePurchaseIsPlayedFromACopyOfTheSave) {
    const testing_support::TempFolder temp("payback-test");
    const std::filesystem::path& dir = temp.path();
    RunOptions fresh;
    fresh.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    fresh.save = dir / "save.sqlite";
    fresh.minutes = 0.05;
    fresh.persona = PersonaKind::None;
    fresh.quiet = true;
    fresh.overrides = {Override::parse("Managers/Bank:BankManager.initialCoin=400")};
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand::run(fresh, out, err), kExitOk) << err.str();
    const std::string before = fileText(fresh.save);

    PaybackOptions o;
    o.scene = fresh.scene;
    o.save = fresh.save;
    o.minutes = 2;
    o.seeds = 2;
    o.program = SMITHYARD_PROGRAM;
    out.str("");
    ASSERT_EQ(PaybackCommand::run(o, out, err), kExitOk) << err.str();
    const std::string table = out.str();
    // With no clerk nothing is served: the first clerk is what pays back, and it comes first.
    const size_t clerk = table.find("clerk 1"), upgrade = table.find("counter upgrade 2");
    ASSERT_NE(clerk, std::string::npos) << table;
    ASSERT_NE(upgrade, std::string::npos) << table;
    EXPECT_LT(clerk, upgrade) << table;
    EXPECT_EQ(fileText(fresh.save), before);

    o.save = dir / "missing.sqlite";
    EXPECT_EQ(PaybackCommand::run(o, out, err), kExitSave);
}

} // namespace
