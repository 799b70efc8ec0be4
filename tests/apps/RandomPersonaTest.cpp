// The random player as the measure of dead ends: a sweep of it over the shipped shop never stalls, while
// the same sweep finds the old dead end (60 starting coins: the first counter upgrade takes every coin
// before a clerk is hired); and a seed replays its choices while another seed makes others.
#include "apps/smithyard/balance/SweepCommand.h"
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

class RandomPersonaTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("smithyard-random-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static fs::path shop() { return fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json"; }

    // The seeds of a variant's runs that stalled, read from the sweep's one-row-per-run table.
    std::vector<int> stalledSeeds(const std::string& variant) const {
        std::istringstream csv(fileText(dir / "sweep" / "sweep.csv"));
        std::string header, line;
        std::getline(csv, header);
        std::vector<std::string> names;
        std::istringstream h(header);
        for (std::string n; std::getline(h, n, ',');)
            names.push_back(n);
        const size_t column = std::find(names.begin(), names.end(), "stalled_at") - names.begin();
        std::vector<int> seeds;
        while (std::getline(csv, line)) {
            std::vector<std::string> cells;
            std::istringstream l(line);
            for (std::string c; std::getline(l, c, ',');)
                cells.push_back(c);
            if (cells.size() > column && cells[0] == variant && !cells[column].empty())
                seeds.push_back(std::stoi(cells[1]));
        }
        return seeds;
    }

    nlohmann::json played(uint64_t seed, const std::string& name) {
        RunOptions o;
        o.scene = shop();
        o.save = dir / (name + ".sqlite");
        o.minutes = 2;
        o.seed = seed;
        o.persona = PersonaKind::Random;
        o.quiet = true;
        o.overrides = {Override::parse("Managers/Bank:BankManager.initialCoin=2000")}; // many choices at once
        o.reportDir = dir / name;
        std::ostringstream out, err;
        EXPECT_EQ(RunCommand::run(o, out, err), kExitOk) << err.str();
        return nlohmann::json::parse(fileText(dir / name / "summary.json"))["purchases"];
    }

    fs::path dir;
};

TEST_F(RandomPersonaTest, NoOrderOfPurchasesStallsTheShopButTheOldStartDid) {
    SweepOptions o;
    o.scene = shop();
    o.program = SMITHYARD_PROGRAM;
    o.persona = PersonaKind::Random;
    o.minutes = 7; // a stall is five quiet minutes
    o.firstSeed = 1;
    o.lastSeed = 16;
    o.jobs = 4;
    o.quiet = true;
    o.variants = {{"shipped", {}},
                  {"old start", {Override::parse("Managers/Bank:BankManager.initialCoin=60")}}};
    o.out = dir / "sweep";
    std::ostringstream out, err;
    ASSERT_EQ(SweepCommand::run(o, out, err), kExitOk) << err.str();

    EXPECT_TRUE(stalledSeeds("shipped").empty()) << out.str();
    EXPECT_FALSE(stalledSeeds("old start").empty()) << "the sweep no longer finds a known dead end\n"
                                                    << out.str();
    EXPECT_NE(out.str().find("stalled"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0/16"), std::string::npos) << out.str();
}

TEST_F(RandomPersonaTest, ASeedReplaysItsChoicesAndAnotherSeedChoosesOtherwise) {
    const auto first = played(3, "first"), again = played(3, "again"), other = played(4, "other");
    ASSERT_GE(first.size(), 3u) << first.dump(1);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

} // namespace
