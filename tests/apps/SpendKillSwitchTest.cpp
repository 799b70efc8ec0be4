// A crash at the moment a purchase is paid: the runner is killed (SIGKILL) right after the save that takes
// the coins, and the next run must find what they bought. Each kind of purchase of the greedy seed-1 run:
// a hire, a counter upgrade, a forge level and an unlocked area.
#include "apps/smithyard/session/SpendKillSwitch.h"
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

class SpendKillSwitchTest : public ::testing::Test {
protected:
    RunOptions options(const fs::path& save, double minutes) const {
        RunOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.save = save;
        o.minutes = minutes;
        o.quiet = true;
        return o;
    }

    // Plays greedily until the given purchase reaches the disk; the process dies there. True if it did.
    bool killedAtSpend(const fs::path& save, int spend) {
        testing_support::ChildProcess child([&] {
            setenv(SpendKillSwitch::kVariable, std::to_string(spend).c_str(), 1);
            std::ostringstream sink;
            return RunCommand::run(options(save, 30.0), sink, sink);
        });
        const auto status = child.wait();
        return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    }

    // The next start, untouched by any player: what the save brought back.
    nlohmann::json restart(const fs::path& save) {
        RunOptions o = options(save, 0.05);
        o.persona = PersonaKind::None;
        o.reportDir = save.parent_path() / (save.stem().string() + "-report");
        std::ostringstream out, err;
        EXPECT_EQ(RunCommand::run(o, out, err), kExitOk) << err.str();
        std::ifstream in(*o.reportDir / "summary.json");
        return nlohmann::json::parse(in);
    }

    testing_support::TempFolder folder{"kill"};

    const fs::path dir = folder.path();
};

TEST_F(SpendKillSwitchTest, APurchaseKilledAsItIsPaidIsThereAfterTheRestart) {
    struct Case {
        int spend; // the n-th purchase of the greedy seed-1 run
        const char* what;
        double coinsAfter; // the balance the payment left, which the save holds
        std::function<bool(const nlohmann::json&)> bought;
    };
    const std::vector<Case> cases = {
        {1, "the first clerk (all 50 coins)", 0, [](const auto& s) { return s["clerks"] == 1; }},
        {2, "a counter upgrade", -1,
         [](const auto& s) { return s["coin_multiplier"].template get<double>() > 1; }},
        {7, "the casting forge's first level", -1,
         [](const auto& s) { return s["forger_levels"]["FFO01"] == 1; }},
        {10, "the first expansion", -1,
         [](const auto& s) { return s["unlocked"] == nlohmann::json::array({"Expansion1"}); }},
    };
    for (const Case& c : cases) {
        const fs::path save = dir / ("spend" + std::to_string(c.spend) + ".sqlite");
        ASSERT_TRUE(killedAtSpend(save, c.spend)) << c.what;
        const auto summary = restart(save);
        EXPECT_TRUE(c.bought(summary)) << c.what << " was paid for but is gone:\n" << summary.dump(1);
        if (c.coinsAfter >= 0) {
            EXPECT_EQ(summary["coins"], c.coinsAfter) << c.what;
        }
    }
}

} // namespace
