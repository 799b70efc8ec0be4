// Twenty simulated minutes of a fresh shop, seed 1, greedy, 60 Hz, against the timeline and summary kept
// beside this test: any change in what the game does shows here. When a change of the game's results is
// meant, write the files anew from `smithyard run --minutes 20 --seed 1 --save FRESH --report DIR` (the
// summary without its wall_seconds and speed_ratio) and say why in the commit.
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// The first line where two texts differ, to name in a failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, x)),
                   moreToo = static_cast<bool>(std::getline(b, y));
        if (!more && !moreToo) return "none";
        if (x != y || more != moreToo)
            return "line " + std::to_string(line) + ": expected \"" + x + "\", got \"" + y + "\"";
    }
}

// The timeline cut to the kept file's columns: columns added since are appended, and only the kept ones
// are the game's record here.
std::string keptColumns(const std::string& timeline, const std::string& kept) {
    const auto columns = std::count(kept.begin(), kept.begin() + static_cast<long>(kept.find('\n')), ',') + 1;
    std::istringstream in(timeline);
    std::string line, out;
    while (std::getline(in, line)) {
        size_t end = 0;
        for (long c = 0; c < columns && end != std::string::npos; ++c)
            end = line.find(',', end == 0 && c == 0 ? 0 : end + 1);
        out += line.substr(0, end) + "\n";
    }
    return out;
}

TEST(RunReplay, TwentyMinutesOfSeedOnePlayExactlyAsKept) {
    const fs::path kept = fs::path(SMITHYARD_SOURCE_DIR) / "tests" / "apps" / "replay";
    const testing_support::TempFolder temp("replay");
    const std::filesystem::path& dir = temp.path();
    RunOptions o;
    o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    o.save = dir / "save.sqlite";
    o.minutes = 20;
    o.seed = 1;
    o.quiet = true;
    o.reportDir = dir / "report";
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand::run(o, out, err), kExitOk) << err.str();

    const std::string keptTimeline = fileText(kept / "greedy-seed-1-20-minutes.csv");
    const std::string timeline = keptColumns(fileText(dir / "report" / "timeline.csv"), keptTimeline);
    EXPECT_TRUE(timeline == keptTimeline)
        << "timeline differs at " << firstDifference(keptTimeline, timeline);
    auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    summary.erase("wall_seconds");
    summary.erase("speed_ratio");
    summary["inputs"].erase("save"); // where this test happens to put them
    summary["inputs"].erase("scene");
    summary.erase("time_use"); // kept since, and checked where it is made
    EXPECT_EQ(summary, nlohmann::json::parse(fileText(kept / "greedy-seed-1-20-minutes.json")));
}

} // namespace
