// The merge reads its shards as untrusted input: each way a shard can be wrong (given twice, missing,
// stopped, another sweep's, a sweep.json that lies) is refused with exit 2, the shard named and nothing
// written; the same content found at another path is the same sweep.
#include "apps/smithyard/balance/SweepCommand.h"
#include "tests/support/FileText.h"

#include "apps/smithyard/session/ExitCodes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// Four shards of one small sweep, played once for all the cases.
class SweepMergeTest : public ::testing::Test {
protected:
    // Plays seeds 1 to 4 as shards 1/4 to 4/4 into the folders s1 to s4, so that shard 4 holds
    // seed 4. Both tests merge these same folders, so no case may change them; a case that needs a
    // bad shard edits a copy.
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("smithyard-merge-" + std::to_string(::getpid()));
        fs::remove_all(root);
        std::ostringstream out, err;
        for (int k = 1; k <= 4; ++k) {
            SweepOptions o = options(root / ("s" + std::to_string(k)));
            o.shard = k;
            o.shards = 4;
            ASSERT_EQ(SweepCommand::run(o, out, err), kExitOk) << err.str();
        }
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    // The settings every shard must share to count as one sweep. Callers change only the shard
    // numbers, the out folder and, in the last test, the path of the scene.
    static SweepOptions options(const fs::path& out) {
        SweepOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.program = SMITHYARD_PROGRAM;
        o.minutes = 1;
        o.firstSeed = 1;
        o.lastSeed = 4;
        o.jobs = 4;
        o.quiet = true;
        o.out = out;
        return o;
    }
    // A copy of shard 4 spoiled by `spoil`, beside the others.
    static fs::path spoiled(const std::string& name, const std::function<void(const fs::path&)>& spoil) {
        const fs::path dir = root / name;
        // A copy left under this name would make fs::copy throw, as its options do not allow
        // overwriting.
        fs::remove_all(dir);
        fs::copy(root / "s4", dir, fs::copy_options::recursive);
        spoil(dir);
        return dir;
    }
    // The plan is read and parsed in full before the ofstream empties the same file. That stream
    // is a temporary, closed at the end of its statement, so the merge reads finished text.
    static void editPlan(const fs::path& dir, const std::function<void(nlohmann::json&)>& edit) {
        auto plan = nlohmann::json::parse(fileText(dir / "sweep.json"));
        edit(plan);
        std::ofstream(dir / "sweep.json") << plan.dump(2);
    }
    // Replaces every match in the file. A pattern that matches nothing leaves the shard good, and
    // its case then fails because the merge succeeds.
    static void replaceIn(const fs::path& file, const std::string& pattern, const std::string& by) {
        const std::string text = std::regex_replace(fileText(file), std::regex(pattern), by);
        std::ofstream(file) << text;
    }
    int merge(std::vector<fs::path> shards, const fs::path& out) {
        SweepMergeOptions m;
        m.shardDirs = std::move(shards);
        m.out = out;
        m.quiet = true;
        // The parameter `out` is the target folder and hides the stream of the same name, hence
        // `this->out`.
        return SweepCommand::merge(m, this->out, err);
    }
    // Static because the shards outlive each test's fixture object; the two streams below it are
    // new for each test.
    static inline fs::path root;
    std::ostringstream out, err;
};

TEST_F(SweepMergeTest, EveryWayAShardCanBeWrongIsRefusedNamingItAndWritingNothing) {
    const fs::path s1 = root / "s1", s2 = root / "s2", s3 = root / "s3", s4 = root / "s4";
    // Building this table makes all the spoiled copies before the first merge, so each needs a
    // name of its own. `said` is a piece of the expected message, mostly starting with the end of
    // the folder's name to prove that the right shard is blamed.
    const struct {
        const char* what;
        std::vector<fs::path> shards;
        std::string said;
    } cases[] = {
        {"a shard missing", {s1, s2, s3}, "shard 4/4 is missing"},
        {"one folder twice", {s1, s2, s3, s3, s4}, "s3\" is given twice"},
        {"the same share twice",
         {s1, s2, s3, s4, spoiled("copy", [](const fs::path&) {})},
         "are both shard 4/4"},
        {"a shard stopped before it finished",
         {s1, s2, s3, spoiled("stopped", [](const fs::path& d) { fs::remove(d / "finished.json"); })},
         "stopped\" (shard 4/4) has not finished"},
        {"an interrupted run",
         {s1, s2, s3,
          spoiled("interrupted",
                  [](const fs::path& d) {
                      replaceIn(d / "runs/base/seed-4/summary.json", "\"interrupted\": false",
                                "\"interrupted\": true");
                  })},
         "interrupted\" (shard 4/4): the run of base seed 4: it was stopped before it finished"},
        {"a run played on other content",
         {s1, s2, s3,
          spoiled("content",
                  [](const fs::path& d) {
                      // Only the run's summary changes here, so the run disagrees with its own
                      // shard's plan.
                      replaceIn(d / "runs/base/seed-4/summary.json", "fnv1a64:[0-9a-f]+",
                                "fnv1a64:0000000000000000");
                  })},
         "content\" (shard 4/4): the run of base seed 4: it was played on other content"},
        {"a shard of another shop",
         {s1, s2, s3,
          spoiled("shop",
                  [](const fs::path& d) {
                      // Here the plan itself changes, so the shard disagrees with the other three
                      // instead of with its runs.
                      editPlan(d, [](nlohmann::json& p) { p["content_hash"] = "fnv1a64:0000000000000000"; });
                  })},
         "shop\" is a shard of another sweep than"},
        {"a variant name that leaves the folder",
         {s1, s2, s3,
          spoiled("escape",
                  [](const fs::path& d) {
                      // Entry 0 of the array is called variant 1 in the message, which counts from
                      // one.
                      editPlan(d, [](nlohmann::json& p) { p["variants"][0]["name"] = "../../victim"; });
                  })},
         "escape\" is not a sweep's folder: sweep.json: variant 1: \"name\" must be"},
        {"a seed that is no number",
         {s1, s2, s3,
          spoiled(
              "seed",
              [](const fs::path& d) { editPlan(d, [](nlohmann::json& p) { p["first_seed"] = "one"; }); })},
         "\"first_seed\" must be a whole number"},
        {"a seed missing",
         {s1, s2, s3,
          spoiled("noseed",
                  [](const fs::path& d) { editPlan(d, [](nlohmann::json& p) { p.erase("last_seed"); }); })},
         "\"last_seed\" is missing"},
        {"seeds without end",
         {s1, s2, s3,
          spoiled("endless",
                  [](const fs::path& d) {
                      // From seed 1 this plans 18446744073709551615 runs, which must be refused by
                      // arithmetic, not by looking for each run.
                      editPlan(d, [](nlohmann::json& p) { p["last_seed"] = UINT64_MAX; });
                  })},
         "it plans more than 1000000 runs"},
    };
    for (const auto& c : cases) {
        // One fixture serves all the rows, so without this an earlier row's message could satisfy
        // a later search.
        err.str("");
        // Nested so that an escaping name is caught too: from out/runs, "../../victim" leads to
        // merged/victim-side/victim, still below the one folder checked for existence.
        const fs::path into = root / "merged" / "victim-side" / "out";
        EXPECT_EQ(merge(c.shards, into), kExitUsage) << c.what;
        EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
        EXPECT_FALSE(fs::exists(root / "merged")) << c.what;
    }
}

TEST_F(SweepMergeTest, TheSameContentReachedByAnotherPathIsTheSameSweep) {
    const fs::path copy = root / "shop-copy.json";
    fs::copy_file(fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json", copy,
                  fs::copy_options::overwrite_existing);
    // Plays shard 4 again, differing from s4 only in where its scene file lies.
    SweepOptions o = options(root / "s4-elsewhere");
    o.scene = copy;
    o.shard = 4;
    o.shards = 4;
    ASSERT_EQ(SweepCommand::run(o, out, err), kExitOk) << err.str();
    // A merge that compared scene paths would refuse this mix of three shards from one path and
    // one from another.
    ASSERT_EQ(merge({root / "s1", root / "s2", root / "s3", o.out}, root / "merged-a"), kExitOk) << err.str();
    ASSERT_EQ(merge({root / "s1", root / "s2", root / "s3", root / "s4"}, root / "merged-b"), kExitOk)
        << err.str();
    // The second merge, of the four original shards, is the reference the first must equal byte
    // for byte.
    EXPECT_EQ(fileText(root / "merged-a" / "sweep.csv"), fileText(root / "merged-b" / "sweep.csv"));
    EXPECT_TRUE(fs::exists(root / "merged-a" / "finished.json"));
}

} // namespace
