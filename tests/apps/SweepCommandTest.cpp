// The sweep: runs of the real program, one process each; shards merged give the files of one sweep byte for
// byte; a mistaken override stops it before any run; percentiles keep the runs that never got there.
#include "apps/smithyard/balance/SweepCommand.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include "apps/smithyard/balance/ComparisonTable.h"
#include "apps/smithyard/balance/Percentiles.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// Runs sweeps of the built program into a temporary folder and compares the files and messages
// they leave, then checks the percentile and comparison arithmetic on its own. The sweep tests
// start from options(), two variants over three seeds, change what they need and hand the result
// to SweepCommand. A merge reads the folders its shards wrote, so the shards have to run first.
// The streams out and err are shared by the calls within a test and keep earlier text until it is
// cleared.
class SweepCommandTest : public ::testing::Test {
protected:
    SweepOptions options(const std::string& name) const {
        SweepOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.program = SMITHYARD_PROGRAM;
        o.minutes = 1.5;
        o.firstSeed = 1;
        // The last seed is included: seeds 1 to 3 with two variants make six runs.
        o.lastSeed = 3;
        o.jobs = 4;
        o.quiet = true;
        o.variants = {{"base", {}}, {"rich", {Override::parse("Managers/Bank:BankManager.initialCoin=400")}}};
        o.out = dir / name;
        return o;
    }
    testing_support::TempFolder folder{"sweep"};
    // Initialised from folder, so it has to be declared after it.
    const fs::path dir = folder.path();
    std::ostringstream out, err;
};

TEST_F(SweepCommandTest, FourShardsMergedEqualOneSweepByteForByte) {
    ASSERT_EQ(SweepCommand::run(options("whole"), out, err), kExitOk) << err.str();
    // Taken now, because the shard runs below write to the same stream.
    const std::string table = out.str();
    SweepMergeOptions merge;
    // Six runs do not divide evenly among four shards, so the merge also has to put uneven parts
    // back in the order of the whole sweep.
    for (int k = 1; k <= 4; ++k) {
        SweepOptions shard = options("shard-" + std::to_string(k));
        shard.shard = k;
        shard.shards = 4;
        ASSERT_EQ(SweepCommand::run(shard, out, err), kExitOk) << err.str();
        merge.shardDirs.push_back(shard.out);
    }
    merge.out = dir / "merged";
    // Leaves only the merge's own output to compare with the table of the whole sweep.
    out.str("");
    ASSERT_EQ(SweepCommand::merge(merge, out, err), kExitOk) << err.str();
    for (const char* file : {"sweep.csv", "percentiles.csv", "bands.svg", "time-use.csv", "sweep.json"})
        EXPECT_EQ(fileText(dir / "whole" / file), fileText(dir / "merged" / file)) << file;
    EXPECT_EQ(out.str(), table);

    const std::string csv = fileText(dir / "whole" / "sweep.csv");
    EXPECT_TRUE(csv.starts_with("variant,seed,coins,")) << csv;
    // One header line and a row for each of the 2 x 3 runs.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 6);
    EXPECT_NE(fileText(dir / "whole" / "percentiles.csv").find("rich,coins at minute 1,"), std::string::npos);
    EXPECT_NE(table.find("rich - base"), std::string::npos) << table;
    EXPECT_NE(fileText(dir / "whole" / "time-use.csv").find("rich,customer_wait_p90,"), std::string::npos);

    // Shards 1 to 3 remain, so the message has to name the fourth.
    merge.shardDirs.pop_back(); // one shard short
    merge.out = dir / "short";
    EXPECT_EQ(SweepCommand::merge(merge, out, err), kExitUsage);
    EXPECT_NE(err.str().find("shard 4/4 is missing"), std::string::npos) << err.str();
}

// A run keeps what the sweep reads of it (a timeline row a minute, no chart) unless asked for all, and the
// sweep's own files are the same either way.
TEST_F(SweepCommandTest, ARunKeepsABriefReportUnlessAskedForItInFull) {
    SweepOptions brief = options("brief");
    // With no variants given, the runs are still filed under the name "base", as the paths below
    // show.
    brief.variants = {};
    SweepOptions full = brief;
    full.out = dir / "full";
    full.fullReports = true;
    ASSERT_EQ(SweepCommand::run(brief, out, err), kExitOk) << err.str();
    ASSERT_EQ(SweepCommand::run(full, out, err), kExitOk) << err.str();
    for (const char* file : {"sweep.csv", "percentiles.csv", "bands.svg"})
        EXPECT_EQ(fileText(brief.out / file), fileText(full.out / file)) << file;

    const fs::path briefRun = brief.out / "runs" / "base" / "seed-1",
                   fullRun = full.out / "runs" / "base" / "seed-1";
    EXPECT_FALSE(fs::exists(briefRun / "chart.svg"));
    EXPECT_TRUE(fs::exists(fullRun / "chart.svg"));
    const std::string timeline = fileText(briefRun / "timeline.csv");
    // A header and one row: 1.5 minutes contain a single full minute, at second 60. The full
    // report below has a row per second, 90 in all.
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), '\n'), 1 + 1) << timeline; // minute 1 of 1.5
    EXPECT_NE(timeline.find("\n60,"), std::string::npos) << timeline;
    const std::string every = fileText(fullRun / "timeline.csv");
    EXPECT_EQ(std::count(every.begin(), every.end(), '\n'), 1 + 90);
    // The brief report shortens the timeline but must not drop events.
    EXPECT_EQ(fileText(briefRun / "events.jsonl"), fileText(fullRun / "events.jsonl"));
}

TEST_F(SweepCommandTest, AMistakenOverrideStopsTheSweepBeforeAnyRun) {
    SweepOptions o = options("bad");
    // The text is well formed and parses; only the field name, initialCoins in place of
    // initialCoin, does not fit. The mistake can therefore show only when the override is held
    // against the content.
    o.variants[1].overrides = {Override::parse("Managers/Bank:BankManager.initialCoins=400")};
    EXPECT_EQ(SweepCommand::run(o, out, err), kExitUsage);
    EXPECT_NE(err.str().find("variant rich: "), std::string::npos) << err.str();
    // The absence of the runs folder shows that no run was started, not even for the base variant,
    // whose options are fine.
    EXPECT_FALSE(fs::exists(o.out / "runs"));
}

TEST(PercentilesTest, RunsThatNeverGotThereCountAsLaterThanAny) {
    const double never = Percentiles::kNever;
    // Percentiles fall between neighbours in sorted order: for 10 and 20, p10 lies a tenth of the
    // way, at 11. For 1, 3, 5, never, never it lies at position 0.4, so 1 + 0.4 x 2 = 1.8, while
    // p90 lies between two runs that never got there and stays never.
    const struct {
        std::vector<double> values;
        double p10, median, p90;
        int reached;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2, 6, 10, 11},
        {{10, 20}, 11, 15, 19, 2},
        {{5, never, 1, never, 3}, 1.8, 5, never, 3},
        {{never, never}, never, never, never, 0},
    };
    for (const auto& c : cases) {
        const Spread s = Percentiles::of(c.values);
        const auto same = [](double a, double b) {
            // Infinite values are matched first, since infinity minus infinity is not a number and
            // would fail the tolerance check.
            return (std::isinf(a) && std::isinf(b)) || std::fabs(a - b) < 1e-9;
        };
        EXPECT_TRUE(same(s.p10, c.p10)) << s.p10;
        EXPECT_TRUE(same(s.median, c.median)) << s.median;
        EXPECT_TRUE(same(s.p90, c.p90)) << s.p90;
        EXPECT_EQ(s.reached, c.reached);
    }
    // A difference is clear when it is larger than half the wider seed-to-seed range.
    EXPECT_TRUE(ComparisonTable::clearDifference({90, 100, 110, 5, 5}, {100, 115, 120, 5, 5}));
    // Both ranges are 20 wide, so the medians must lie more than 10 apart: 100 against 115 is
    // clear above, 100 against 105 is not.
    EXPECT_FALSE(ComparisonTable::clearDifference({90, 100, 110, 5, 5}, {100, 105, 120, 5, 5}));
    // A median that was never reached differs clearly from one that was.
    EXPECT_TRUE(ComparisonTable::clearDifference({90, 100, 110, 5, 5}, {never, never, never, 0, 5}));
}

} // namespace
