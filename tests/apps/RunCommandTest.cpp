// The runner's contracts: exit codes and messages, the report files, replay, continuing across runs, and
// stopping on a signal without losing anything.
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/cli/Program.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "engine/store/SqliteStore.h"
#include "engine/util/DateTime.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// Runs the command line parser and the runner as a user would, then judges them by the exit code,
// the two text streams and the files left on disk. Most cases call the runner in this process;
// those that need a signal or a competing lock run it in a child and watch its progress through a
// file. GoogleTest builds a new fixture for each test, so folder, save and streams start empty
// every time. Within one test the save path stays the same unless changed, so a second run
// continues the first.
class RunCommandTest : public ::testing::Test {
protected:
    // The base case that tests adjust: the shipped shop, the runner's own default seed and
    // persona, and no report. Each call returns the same save path, so a test that wants two fresh
    // runs must give one of them another file.
    RunOptions options(double minutes = 2.0) const {
        RunOptions o;
        o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
        o.save = dir / "save.sqlite";
        o.minutes = minutes;
        o.quiet = true;
        return o;
    }
    // Both streams are emptied first, so a text found in out or err after the call belongs to the
    // latest run and not to an earlier one in the same test.
    int run(const RunOptions& o) {
        out.str("");
        err.str("");
        return RunCommand::run(o, out, err);
    }
    // Counts line ends, not lines: a last line still being written has no line end yet and is left
    // out. That suits the polling of a child's progress file, where 1 means one finished line.
    static size_t linesIn(const fs::path& file) {
        const std::string text = fileText(file);
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    // Must stay above dir: members are initialised in the order they are declared, and dir asks
    // this folder for its path.
    testing_support::TempFolder folder{"run"};
    const fs::path dir = folder.path();
    std::ostringstream out, err;
};

TEST(CommandLineTest, BadArgumentsAreUsageErrorsThatSayWhatIsAccepted) {
    struct Bad {
        std::vector<const char*> args;
        const char* says; // part of the message
    };
    // Each row holds one mistake, several of them just past a limit: 1001 for the frame rate, and
    // 18446744073709551616, which is 2^64 and one more than 64 bits can hold. The nan rows matter
    // because nan compares false with both limits, so a check that only rejects "too low" or "too
    // high" would let it in.
    const Bad bad[] = {
        {{"smithyard"}, "subcommand is required"},
        {{"smithyard", "fly"}, "subcommand is required"},
        {{"smithyard", "run", "--wat"}, "--wat"},
        {{"smithyard", "run", "--persona", "lazy"}, "lazy"},
        {{"smithyard", "run", "--set", "Clerk1:Slot.price"}, "Clerk1:Slot.price"},
        {{"smithyard", "run", "--minutes", "soon"}, "above 0 and at most one million"},
        {{"smithyard", "run", "--minutes", "nan"}, "above 0 and at most one million"},
        {{"smithyard", "run", "--minutes", "inf"}, "above 0 and at most one million"},
        {{"smithyard", "run", "--minutes", "1e300"}, "above 0 and at most one million"},
        {{"smithyard", "run", "--minutes", "1e12"}, "above 0 and at most one million"},
        {{"smithyard", "run", "--minutes", "0"}, "above 0 and at most one million"},
        {{"smithyard", "run", "--frame-rate", "-5"}, "from 1 to 1000"},
        {{"smithyard", "run", "--frame-rate", "nan"}, "from 1 to 1000"},
        {{"smithyard", "run", "--frame-rate", "1001"}, "from 1 to 1000"},
        {{"smithyard", "run", "--seed", "-1"}, "from 0 to 2^64 - 1"},
        {{"smithyard", "run", "--seed", "1.5"}, "from 0 to 2^64 - 1"},
        {{"smithyard", "run", "--seed", "18446744073709551616"}, "from 0 to 2^64 - 1"},
        {{"smithyard", "run", "--speed", "0"}, "from 0.01 to one million"},
        {{"smithyard", "run", "--speed", "1e-300"}, "from 0.01 to one million"},
        {{"smithyard", "run", "--speed", "nan"}, "from 0.01 to one million"},
        {{"smithyard", "run", "--speed", "2e6"}, "from 0.01 to one million"},
        {{"smithyard", "run", "--save", ""}, "must name a file"},
        {{"smithyard", "run", "--save", "saves/"}, "must name a file"},
        {{"smithyard", "run", "--save", "saves/.."}, "must name a file"},
    };
    // The size of the list serves as argc; the list has no null pointer at its end, so the parser
    // has to go by the count. The type is asserted before std::get, which would throw on another
    // alternative and hide which row failed.
    for (const auto& [args, says] : bad) {
        auto parsed = CommandLine::parse(static_cast<int>(args.size()), args.data());
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << args.back();
        const std::string& message = std::get<UsageError>(parsed).message;
        EXPECT_NE(message.find("Usage"), std::string::npos) << args.back();
        EXPECT_NE(message.find(says), std::string::npos) << message;
    }
    // The limits themselves are accepted: one million minutes, speed 0.01, seed 2^64 - 1 and frame
    // rate 1000. The seed also shows that it is read as a whole number, since a double would round
    // 18446744073709551615 up to 2^64.
    const char* good[] = {"smithyard",    "run",  "--minutes", "1e6",
                          "--speed",      "0.01", "--seed",    "18446744073709551615",
                          "--frame-rate", "1000"};
    auto parsed = CommandLine::parse(10, good);
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
    const RunOptions& o = std::get<RunOptions>(parsed);
    EXPECT_EQ(o.minutes, 1e6);
    // Exact equality is right here: the option's text and the literal both become the double
    // nearest to 0.01. A detour through float would change the value and fail.
    EXPECT_EQ(o.speed, 0.01);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.frameRate, 1000.0);
}

// Every command checks the options that mean the same alike: a save must name a file (an unset variable
// gives an empty one; a folder is none), seeds are whole and not negative, and numbers are finite.
TEST(CommandLineTest, EveryCommandChecksItsSavesSeedsAndNumbersAlike) {
    // The rows below keep pointers into this string, so it must outlive the table and stay
    // unchanged. With no slash at the end, the text looks like a file name, and only a look at the
    // disk tells that it is a folder.
    const std::string folder = fs::temp_directory_path().string(); // an existing folder, without a slash
    struct Bad {
        std::vector<const char*> args;
        const char* says;
    };
    // Rows that test a number also give a usable save or output name, so the number is the only
    // thing to complain about. 1e999 lies beyond the range of a double, which ends near 1.8e308,
    // so it cannot be read as a finite value.
    const Bad bad[] = {
        {{"smithyard", "run", "--save", folder.c_str()}, "must name a file, not a folder"},
        {{"smithyard", "play", "--save", ""}, "must name a file"},
        {{"smithyard", "play", "--save", folder.c_str()}, "must name a file, not a folder"},
        {{"smithyard", "play", "--seed", "-1"}, "from 0 to 2^64 - 1"},
        {{"smithyard", "payback", "--save", ""}, "must name a file"},
        {{"smithyard", "payback", "--save", folder.c_str()}, "must name a file, not a folder"},
        {{"smithyard", "payback", "--save", "s.sqlite", "--minutes", "nan"},
         "above 0 and at most one million"},
        {{"smithyard", "payback", "--save", "s.sqlite", "--minutes", "inf"},
         "above 0 and at most one million"},
        {{"smithyard", "payback", "--save", "s.sqlite", "--frame-rate", "nan"}, "from 1 to 1000"},
        {{"smithyard", "sweep", "--out", "o", "--minutes", "nan"}, "above 0 and at most one million"},
        {{"smithyard", "sweep", "--out", "o", "--minutes", "1e999"}, "above 0 and at most one million"},
        {{"smithyard", "sweep", "--out", "o", "--frame-rate", "nan"}, "from 1 to 1000"},
    };
    for (const auto& [args, says] : bad) {
        auto parsed = CommandLine::parse(static_cast<int>(args.size()), args.data());
        // The label names the command as well, because several rows end in the same argument and
        // differ only in their subcommand.
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << args[1] << " " << args.back();
        const std::string& message = std::get<UsageError>(parsed).message;
        EXPECT_NE(message.find(says), std::string::npos) << message;
    }
}

// Ordinary values away from the limits. The 3 minutes differ from the default of 10 that the help
// text shows, so an option that was parsed but dropped would be noticed.
TEST(CommandLineTest, GoodArgumentsAreRead) {
    const char* good[] = {"smithyard", "run",       "--minutes", "3",      "--speed",
                          "20",        "--persona", "tapper",    "--seed", "7"};
    auto parsed = CommandLine::parse(10, good);
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
    const RunOptions& o = std::get<RunOptions>(parsed);
    EXPECT_EQ(o.minutes, 3.0);
    EXPECT_EQ(o.speed, 20.0);
    EXPECT_EQ(o.persona, PersonaKind::Tapper);
    EXPECT_EQ(o.seed, 7u);
}

// Help and version come back as a string, the parser's third kind of result beside options and a
// usage error, so the text can be checked without capturing any output. Each row looks for one
// piece, which is why the same arguments appear several times.
TEST(CommandLineTest, HelpAndVersionAreTextsNamingTheCommand) {
    const struct {
        std::vector<const char*> args;
        const char* shows;
    } cases[] = {
        {{"smithyard", "--version"}, "smithyard 0."},
        {{"smithyard", "--version"}, " (commit "},
        {{"smithyard", "--version"}, "content: "},
        {{"smithyard", "help"}, "content: "},
        {{"smithyard", "help"}, "Usage: smithyard [OPTIONS] SUBCOMMAND"},
        {{"smithyard", "help", "run"}, "Usage: smithyard run [OPTIONS]"},
        {{"smithyard", "run", "--help"}, "--minutes FLOAT=10"},
        {{"smithyard", "help", "play"}, "--frames N  "},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::parse(static_cast<int>(c.args.size()), c.args.data());
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.args.back();
        EXPECT_NE(std::get<std::string>(parsed).find(c.shows), std::string::npos)
            << std::get<std::string>(parsed);
    }
    // Asking for help on a command that does not exist is a mistake, not a help text: it must give
    // the usage error alternative.
    const char* unknownTopic[] = {"smithyard", "help", "fly"};
    EXPECT_TRUE(std::holds_alternative<UsageError>(CommandLine::parse(3, unknownTopic)));
}

TEST_F(RunCommandTest, ContentThatDoesNotLoadNamesItsPlace) {
    RunOptions o = options();
    o.scene = dir / "bad.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner reads it. The indexes in the expected message count from zero, so
    // objects[0].components[0] is the only component written here.
    std::ofstream(o.scene) << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    EXPECT_EQ(run(o), kExitContent);
    EXPECT_NE(err.str().find("objects[0].components[0].type: unknown component type \"Nope\""),
              std::string::npos)
        << err.str();
}

TEST_F(RunCommandTest, AnOverrideReachesTheGameAndAMistakenOneIsAUsageErrorBeforeTheSave) {
    // 0.05 minutes are three simulated seconds, and no persona plays, so nothing is bought and no
    // clerk is there to earn. The coins in the summary are therefore still the 234 that the
    // override set.
    RunOptions o = options(0.05);
    o.persona = PersonaKind::None;
    o.reportDir = dir / "report";
    o.overrides = {Override::parse("Managers/Bank:BankManager.initialCoin=234")};
    ASSERT_EQ(run(o), kExitOk) << err.str();
    EXPECT_EQ(nlohmann::json::parse(fileText(dir / "report" / "summary.json"))["coins"], 234);

    // A new path is needed, as the run above already made a save at the old one. The misspelt
    // field has the right form, so Override::parse takes it; only the runner, with the shop at
    // hand, can tell that no such field exists. That the file is absent shows the check comes
    // before the save is opened.
    o.save = dir / "untouched.sqlite";
    o.overrides = {Override::parse("Managers/Bank:BankManager.initialCoins=234")};
    EXPECT_EQ(run(o), kExitUsage);
    EXPECT_NE(err.str().find("nearest: initialCoin"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(o.save));
}

TEST_F(RunCommandTest, AShopThatStallsSaysSoAndFailsWhenAsked) {
    RunOptions o = options(6.0);
    o.reportDir = dir / "report";
    o.overrides = {Override::parse("HUD/ShopPanel/Clerk1:Slot.price=100")}; // more than a fresh shop holds
    // A stall alone does not change the exit code: the run ends well and the summary carries the
    // stall. Only failOnStall, set further down, turns the same outcome into kExitStalled.
    ASSERT_EQ(run(o), kExitOk) << err.str();
    auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    ASSERT_TRUE(summary["stall"].is_object()) << summary.dump(2);
    // The message gives the moment the quiet began, not the moment it was noticed. With no clerk
    // affordable that is at the very start, and the prefix accepts any time from 0:00 to 0:09.
    EXPECT_TRUE(summary["stall"]["message"].get<std::string>().starts_with("stalled at 0:0"))
        << summary["stall"];
    EXPECT_NE(summary["stall"]["situation"].get<std::string>().find("no clerk"), std::string::npos);
    EXPECT_EQ(summary["inputs"]["overrides"], nlohmann::json::array({"HUD/ShopPanel/Clerk1:Slot.price=100"}));

    // Another save makes the second run start fresh instead of continuing the stalled shop. Quiet
    // is switched off because the stall is looked for in the printed output this time.
    o.save = dir / "again.sqlite";
    o.failOnStall = true;
    o.quiet = false;
    EXPECT_EQ(run(o), kExitStalled);
    EXPECT_NE(out.str().find("stalled at"), std::string::npos) << out.str();
}

TEST_F(RunCommandTest, AShopThatEarnsNothingStallsEvenWithCoinsToSpend) {
    RunOptions o = options(6.5);
    o.persona = PersonaKind::None; // coins enough for the first clerk, never hired
    o.reportDir = dir / "report";
    ASSERT_EQ(run(o), kExitOk) << err.str();
    auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    ASSERT_TRUE(summary["stall"].is_object()) << summary.dump(2);
    const std::string situation = summary["stall"]["situation"];
    // Only the two ends of the sentence are checked. The number of affordable offers stands
    // between them and may change with the shop's content, while the cheapest price, 50, is that
    // of clerk 1.
    EXPECT_TRUE(situation.starts_with("no clerk, no customer served, ")) << situation;
    EXPECT_TRUE(situation.ends_with("affordable (the cheapest 50), none bought")) << situation;
}

TEST_F(RunCommandTest, BuyingWhatTheShopDoesNotSellNamesTheNearestOffers) {
    RunOptions o = options(0.1);
    o.buy = "clerk two";
    EXPECT_EQ(run(o), kExitUsage);
    // The names are matched as one string, so the order of the suggestions and the quoting of the
    // user's own words are checked too.
    EXPECT_NE(
        err.str().find("--buy \"clerk two\": the shop sells nothing by that name; nearest: clerk 1, clerk 2"),
        std::string::npos)
        << err.str();
}

TEST_F(RunCommandTest, TheReportSaysWhereTheTimeGoes) {
    // Twenty minutes give the greedy default persona time to hire, so there are clerks whose time
    // can be divided up.
    RunOptions o = options(20.0);
    o.reportDir = dir / "report";
    ASSERT_EQ(run(o), kExitOk) << err.str();
    const auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    const auto& use = summary.at("time_use");
    ASSERT_GE(use.at("clerks").size(), 1u) << use;
    for (const auto& clerk : use["clerks"]) {
        // The four phases are shares of a clerk's time and leave no gap, so they add up to 1. The
        // report rounds to at most three decimals, which can shift each share by 0.0005 and the
        // sum by 0.002, well within the 0.005 allowed.
        const double sum = clerk["idle"].get<double>() + clerk["walking"].get<double>() +
                           clerk["at_counter"].get<double>() + clerk["at_station"].get<double>();
        EXPECT_NEAR(sum, 1.0, 0.005) << clerk;
        EXPECT_GT(clerk["walking"].get<double>(), 0) << clerk;
        EXPECT_GT(clerk["at_station"].get<double>(), 0) << clerk;
    }
    EXPECT_EQ(use["counters"].at(0)["name"], "counter 1");
    EXPECT_GE(use["counters"][0]["longest_queue"].get<int>(), 1);
    // Every customer who paid had waited in a queue; a few may still be leaving when the run ends.
    const int served = use["customers"]["served"].get<int>(), paid = summary["customers_served"].get<int>();
    EXPECT_NEAR(served, paid, 5);
    EXPECT_LE(use["customers"]["wait_median"].get<double>(), use["customers"]["wait_p90"].get<double>());
    EXPECT_GT(use["stations"].size(), 1u);

    // The timeline counts the clerks in each phase; together they are the clerks.
    std::istringstream timeline(fileText(dir / "report" / "timeline.csv"));
    std::string line;
    std::getline(timeline, line);
    int rows = 0;
    while (std::getline(timeline, line)) {
        std::vector<int> cells;
        std::istringstream in(line);
        // Cells are read as decimals and cut to whole numbers, because some columns may hold
        // fractions. The counts compared below are whole, so they lose nothing.
        for (std::string cell; std::getline(in, cell, ',');)
            cells.push_back(static_cast<int>(std::stod(cell)));
        const size_t n = cells.size();
        // Column 4 is the number of clerks. The phases are found from the end: with 18 columns, n
        // - 6 to n - 3 are columns 12 to 15, idle, walking, at counter and at station. Columns
        // added in the middle do no harm, but one added at the end would shift these four.
        ASSERT_EQ(cells[4], cells[n - 6] + cells[n - 5] + cells[n - 4] + cells[n - 3]) << line;
        ++rows;
    }
    // One row for each simulated second: 20 minutes times 60.
    EXPECT_EQ(rows, 1200);
}

TEST_F(RunCommandTest, AnUnreadableSaveIsLeftExactlyAsItWas) {
    RunOptions o = options();
    std::ofstream(o.save, std::ios::binary) << "this is not a save file, but it is somebody's data";
    // The content is read back before the run and compared whole afterwards, so even a rewritten
    // header or an added byte would show.
    const std::string before = fileText(o.save);
    EXPECT_EQ(run(o), kExitSave);
    EXPECT_NE(err.str().find(o.save.string()), std::string::npos) << err.str();
    EXPECT_EQ(fileText(o.save), before);
}

TEST_F(RunCommandTest, AReportDirectoryThatCannotBeWrittenIsRefusedBeforeTheRun) {
    RunOptions o = options();
    // A plain file stands where the report's parent folder would have to be, so creating the
    // folder fails whatever rights the user has. Taking away write permission would not stop a run
    // as root.
    std::ofstream(dir / "file") << "x";
    o.reportDir = dir / "file" / "report";
    EXPECT_EQ(run(o), kExitReport);
    EXPECT_FALSE(fs::exists(o.save));
}

TEST_F(RunCommandTest, TheSameSeedReplaysTheSameRunAndTheReportHasItsFiles) {
    RunOptions a = options(3.0), b = options(3.0);
    a.reportDir = dir / "a";
    b.reportDir = dir / "b";
    // Without a save of its own, the second run would continue from the first instead of repeating
    // it.
    b.save = dir / "save-b.sqlite";
    ASSERT_EQ(run(a), kExitOk) << err.str();
    ASSERT_EQ(run(b), kExitOk) << err.str();
    const std::string timeline = fileText(dir / "a" / "timeline.csv");
    // Timeline and events are compared byte for byte. The summary is not, as it holds wall_seconds
    // and speed_ratio, which depend on the machine and differ between equal runs.
    EXPECT_EQ(timeline, fileText(dir / "b" / "timeline.csv"));
    EXPECT_EQ(fileText(dir / "a" / "events.jsonl"), fileText(dir / "b" / "events.jsonl"));
    // Fixes the names and the order of the columns, on which readers that pick columns by position
    // depend, the clerk phase check above among them.
    EXPECT_TRUE(timeline.starts_with(
        "time,coins,income_per_minute,customers_served,clerks,multiplier,"
        "counters_open,cash_takers,casting_forge_level,repair_forge_level,earned,spent,clerks_idle,"
        "clerks_walking,clerks_at_counter,clerks_at_station,customers_queued,stations_busy\n"))
        << timeline.substr(0, 200);
    // The header line plus one row for each of the 3 times 60 simulated seconds.
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), '\n'), 1 + 180);
    const auto summary = nlohmann::json::parse(fileText(dir / "a" / "summary.json"));
    for (const char* key : {"simulated_seconds",
                            "wall_seconds",
                            "speed_ratio",
                            "seed",
                            "coins",
                            "coins_earned",
                            "coins_spent",
                            "customers_served",
                            "potion_customers",
                            "swords_cast",
                            "swords_repaired",
                            "clerks",
                            "cash_takers",
                            "coin_multiplier",
                            "counters_open",
                            "purchases",
                            "forger_levels",
                            "unlocked",
                            "inputs",
                            "milestones",
                            "stall"})
        EXPECT_TRUE(summary.contains(key)) << key;
    EXPECT_EQ(summary["inputs"]["start"], "fresh");
    EXPECT_EQ(summary["inputs"]["persona"], "greedy");
    EXPECT_TRUE(summary["inputs"]["content_hash"].get<std::string>().starts_with("fnv1a64:"));
    EXPECT_TRUE(summary["milestones"].contains("clerk_1"));
    EXPECT_LT(summary["milestones"]["first_payment"].get<double>(), 180.0);
    // Figures are rounded for a reader: no float noise such as 1.2000000476837158.
    const std::string text = fileText(dir / "a" / "summary.json");
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]\\.[0-9]{4,}"))) << text;
    // Every event line is JSON with its time, kind and a readable name; a purchase has its price.
    std::istringstream events(fileText(dir / "a" / "events.jsonl"));
    std::set<std::string> kinds;
    for (std::string line; std::getline(events, line);) {
        const auto e = nlohmann::json::parse(line);
        kinds.insert(e["event"].get<std::string>());
        if (e["event"] == "purchase" && e["what"] == "clerk 1") {
            EXPECT_EQ(e["price"], 50);
        }
        if (e["event"] == "payment") {
            EXPECT_GT(e["amount"].get<double>(), 0);
        }
    }
    // The whole set is compared, so a kind that is missing fails and so does a new kind that
    // appears within the first three minutes.
    EXPECT_EQ(kinds, (std::set<std::string>{"counter", "crate", "payment", "purchase"}));
    EXPECT_GT(summary["customers_served"].get<int>(), 0);
    EXPECT_NE(fileText(dir / "a" / "chart.svg").find("<svg"), std::string::npos);
}

TEST_F(RunCommandTest, ASecondRunContinuesWhereTheFirstStopped) {
    RunOptions o = options(6.0);
    o.reportDir = dir / "first";
    ASSERT_EQ(run(o), kExitOk) << err.str();
    const auto first = nlohmann::json::parse(fileText(dir / "first" / "summary.json"));
    // Guards the comparisons below: had nothing been bought, a second run that wrongly started
    // fresh would match the first in most of them.
    ASSERT_GT(first["purchases"].size(), 0u);
    // Three simulated seconds without a player: long enough to load the save and bring the staff
    // back, with no purchase to change what is compared.
    o.minutes = 0.05;
    o.persona = PersonaKind::None;
    o.reportDir = dir / "second";
    ASSERT_EQ(run(o), kExitOk) << err.str();
    const auto second = nlohmann::json::parse(fileText(dir / "second" / "summary.json"));
    EXPECT_EQ(second["inputs"]["start"], "continued");
    // Coins may move a little while the returned staff work, so a margin of a fifth plus 50 is
    // allowed: after 1000 coins, anything from 750 to 1250 passes. The fixed 50 keeps the margin
    // useful when the first run ended nearly broke.
    EXPECT_NEAR(second["coins"].get<double>(), first["coins"].get<double>(),
                first["coins"].get<double>() * 0.2 + 50);
    EXPECT_EQ(second["coin_multiplier"], first["coin_multiplier"]);
    EXPECT_EQ(second["forger_levels"], first["forger_levels"]);
    EXPECT_EQ(second["unlocked"], first["unlocked"]);
    EXPECT_EQ(second["counters_open"], first["counters_open"]);
    EXPECT_EQ(second["clerks"], first["clerks"]); // hired staff come back at the start
    EXPECT_EQ(second["cash_takers"], first["cash_takers"]);
}

// Another program takes the save's write lock mid-run and keeps it: the game plays on, warns once, and
// ends with exit 4 naming the file and the cause; the file still opens, holding the last complete save.
TEST_F(RunCommandTest, ASaveHeldByAnotherProgramMidRunIsWarnedOnceAndEndsWithExit4) {
    RunOptions o = options(600.0);
    o.speed = 60; // a simulated minute a second: it saves many times while the lock is held
    o.quiet = false;
    o.reportDir = dir / "report";
    const fs::path progress = dir / "progress.txt", errors = dir / "errors.txt";
    testing_support::ChildProcess child([&] {
        // The child has its own memory, so string streams filled there would stay invisible to the
        // test; files can be read from both sides. With unitbuf each output is flushed at once,
        // otherwise the polling below could wait on text still held in a buffer.
        std::ofstream out(progress), err(errors);
        out << std::unitbuf;
        err << std::unitbuf;
        return RunCommand::run(o, out, err);
    });
    ASSERT_TRUE(child.started());
    // The lock is taken once the game has played its first minute, so it has made its first save.
    ASSERT_TRUE(child.whileRunningUntil([&] { return linesIn(progress) >= 1; })) << fileText(errors);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(o.save.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 60000); // the game may be writing a save at this very moment: wait for it
    // IMMEDIATE takes the write lock now, whereas a plain BEGIN would wait until the first write
    // and block nobody. The lock stays until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // It plays on for two more simulated minutes after the warning, saving in vain, then is stopped.
    size_t warnedAt = 0;
    EXPECT_TRUE(child.whileRunningUntil([&] {
        // The progress is counted before the errors are read, on each poll, so the number belongs
        // to the moment the warning was first seen or just before. If it is 3, the next wait lasts
        // until 5 lines are there.
        warnedAt = linesIn(progress);
        return fileText(errors).find("warning:") != std::string::npos;
    })) << fileText(errors);
    EXPECT_TRUE(child.whileRunningUntil([&] { return linesIn(progress) >= warnedAt + 2; }));
    child.signal(SIGTERM);
    // The child must have ended before the lock is released on the next line. Released earlier,
    // the lock could let the closing save succeed, and the run would not end with kExitSave.
    const auto status = child.wait();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(status) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), kExitSave);
    const std::string said = fileText(errors);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said; // the warning, then the end
    EXPECT_NE(
        said.find("warning: save file \"" + o.save.string() + "\" could not be saved: database is locked"),
        std::string::npos)
        << said;
    EXPECT_NE(said.find("(the file holds the last complete save)"), std::string::npos) << said;
    // The summary says the progress is not in the save, its line and the report alike.
    const std::string shown = fileText(progress);
    EXPECT_EQ(shown.find("progress saved"), std::string::npos) << shown;
    EXPECT_NE(shown.find("run interrupted, but the progress could not be saved"), std::string::npos) << shown;
    const auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    EXPECT_NE(summary["fault"].get<std::string>().find("could not be saved: database is locked"),
              std::string::npos)
        << summary.dump();
    // Runs again on the same file, now unlocked, for 0.6 simulated seconds: ending well shows that
    // the file can still be opened and saved. The report is switched off, as this run has nothing
    // to report.
    o.reportDir.reset();
    o.minutes = 0.01;
    o.quiet = true;
    EXPECT_EQ(run(o), kExitOk) << err.str();
}

TEST_F(RunCommandTest, ASignalStopsTheRunSavesAndReports) {
    RunOptions o = options(600.0);
    o.speed = 60; // slow enough to be interrupted
    o.quiet = false;
    o.reportDir = dir / "report";
    const fs::path progress = dir / "progress.txt";
    testing_support::ChildProcess child([&] {
        std::ofstream out(progress);
        out << std::unitbuf;
        std::ostringstream sink;
        return RunCommand::run(o, out, sink);
    });
    ASSERT_TRUE(child.started());
    // Stopped once it has shown a simulated minute of play.
    ASSERT_TRUE(child.whileRunningUntil([&] { return linesIn(progress) >= 1; }));
    child.signal(SIGTERM);
    const auto status = child.wait();
    ASSERT_TRUE(status) << "the run did not stop";
    ASSERT_TRUE(WIFEXITED(*status));
    // With a save that works, the exit code tells of the signal. In the test above the same
    // SIGTERM ends in kExitSave, so a failed save takes precedence over the interruption.
    EXPECT_EQ(WEXITSTATUS(*status), kExitTerminated);
    const auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    EXPECT_TRUE(summary["interrupted"].get<bool>());
    EXPECT_GT(summary["simulated_seconds"].get<double>(), 30.0);
    EXPECT_TRUE(fs::exists(o.save));
}

// The shop is read through a pipe, so the hang-up surely arrives while it loads: the program has its
// handlers by then, plays no frame, and still saves and reports. The writer's end is opened without
// blocking, so a program that never opens the pipe fails the test instead of hanging it, and the child
// is killed and reaped on every way out.
TEST_F(RunCommandTest, AHangUpWhileTheShopLoadsEndsWithASaveAndAReport) {
    const fs::path pipe = dir / "shop.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string save = (dir / "save.sqlite").string(), report = (dir / "report").string();
    testing_support::ChildProcess child([&] {
        // Descriptors 1 and 2 are standard output and error. They are redirected in the child
        // only, so what the program prints does not mix with the test's own output.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const char* args[] = {"smithyard",  "run",      "--scene",      pipe.c_str(), "--save",
                              save.c_str(), "--report", report.c_str(), "--quiet"};
        return Program::main(9, args);
    });
    ASSERT_TRUE(child.started());
    int writer = -1; // opens once the program has opened the shop for reading
    ASSERT_TRUE(child.whileRunningUntil([&] {
        // Without blocking, opening a pipe for writing fails for as long as nobody has it open for
        // reading. Success therefore means that the program has reached the point of loading the
        // shop.
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    })) << "the program never opened the shop";
    // A failed ASSERT returns from the test at once, and this closes the pipe on that way out too.
    // After the close by hand further down, fd is set to -1 so that the destructor cannot close a
    // descriptor number that has been given out again.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{writer};
    // Blocking is switched back on for the writing: a pipe holds only a limited amount, and a
    // non-blocking write to a full one would fail and break off the loop before the whole shop is
    // through.
    ASSERT_EQ(fcntl(writer, F_SETFL, fcntl(writer, F_GETFL) & ~O_NONBLOCK), 0);
    // Sent before a single byte of the shop is written, so the program cannot have finished
    // loading when the signal is raised.
    child.signal(SIGHUP);
    const std::string shop = fileText(fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json");
    const auto previousPipe = signal(SIGPIPE, SIG_IGN); // a reader gone early is a failure, not our end
    size_t written = 0;
    while (written < shop.size()) {
        // A write to a pipe may take only part of the data or be interrupted by a signal, so the
        // loop goes on from what has been taken. Any other failure ends it, and the check on the
        // total below reports it.
        const ssize_t n = write(writer, shop.data() + written, shop.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    signal(SIGPIPE, previousPipe);
    EXPECT_EQ(written, shop.size());
    // Must come before the wait: the reader sees the end of the shop only once the writing end is
    // closed, and with it open both sides would wait for each other.
    close(writer);
    closer.fd = -1;
    const auto status = child.wait();
    ASSERT_TRUE(status) << "the program did not end";
    // The default action of SIGHUP ends a process by the signal itself. A normal exit shows that
    // the program handled it and left in its own way.
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), kExitHangUp);
    const auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    EXPECT_TRUE(summary["interrupted"].get<bool>());
    EXPECT_TRUE(fs::exists(save));
}

} // namespace

namespace {

TEST_F(RunCommandTest, TheLogFileHoldsTheGamesLinesAsWritten) {
    RunOptions o = options(1.0);
    o.logFile = dir / "game.log";
    ASSERT_EQ(run(o), kExitOk) << err.str();
    const std::string log = fileText(*o.logFile);
    // The line end is part of each text searched for, so nothing may follow the message on its
    // line. The colour marks in the next check show that markup reaches the log unchanged.
    EXPECT_NE(log.find("SpawnCustomer\n"), std::string::npos);
    EXPECT_NE(log.find("<color=green> Reached </color>\n"), std::string::npos);
    EXPECT_NE(log.find("Activate Counter: Counter0\n"), std::string::npos);
}

} // namespace

namespace {

// The shop's clock is simulated: job names ("misc-" and the time) come from --clock plus the game's own
// time, so a seed writes the same log byte for byte whenever it runs.
TEST_F(RunCommandTest, TheSameSeedWritesTheSameLogAtAnyTimeOfDay) {
    const char* args[] = {"smithyard", "run", "--clock", "2026-03-03T14:05:09"};
    const auto parsed = CommandLine::parse(4, args);
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
    RunOptions a = std::get<RunOptions>(parsed);
    a.scene = options().scene;
    a.save = dir / "a.sqlite";
    a.minutes = 1.5;
    a.quiet = true;
    a.logFile = dir / "a.log";
    // Copies everything, the parsed clock included, and then changes only the files. Its own save
    // lets the second run start fresh, so the clock on the wall is the only thing left that
    // differs.
    RunOptions b = a;
    b.save = dir / "b.sqlite";
    b.logFile = dir / "b.log";
    ASSERT_EQ(run(a), kExitOk) << err.str();
    sleep(1); // a wall clock would have moved on
    ASSERT_EQ(run(b), kExitOk) << err.str();
    const std::string log = fileText(*a.logFile);
    EXPECT_EQ(log, fileText(*b.logFile));
    // The run covers 14:05:09 to 14:06:39 on the simulated clock, so the hour 14 and the month 03
    // hold throughout. The seconds depend on when a job starts and are left out of the search.
    EXPECT_NE(log.find("CurrentJobmisc-14:03:"), std::string::npos) << "hour, month, seconds of the clock";

    const char* defaults[] = {"smithyard", "run"};
    const auto plain = CommandLine::parse(2, defaults);
    ASSERT_TRUE(std::holds_alternative<RunOptions>(plain));
    EXPECT_EQ(std::get<RunOptions>(plain).clockStart,
              engine::DateTime::fromIsoText(RunOptions::kDefaultClock)->toEpochSeconds());
    const char* bad[] = {"smithyard", "run", "--clock", "yesterday"};
    EXPECT_TRUE(std::holds_alternative<UsageError>(CommandLine::parse(4, bad)));
}

} // namespace

namespace {

// A fault of the game ends the run with one message naming the component, its object and the problem;
// the report so far tells it, and the save holds what the game last wrote: here a clerk template without
// its navigation agent, which breaks as the first hired clerk takes its first job.
TEST_F(RunCommandTest, AFaultOfTheGameEndsTheRunWithItsReportAndTheSaveAsLastWritten) {
    auto shop = nlohmann::json::parse(fileText(options().scene));
    auto& parts = shop["templates"]["Clerk"]["components"];
    // remove_if moves the components to keep to the front, and erase cuts off the rest. Only the
    // copy in memory changes, which is then written to a scene of its own; the shipped shop stays
    // as it is.
    parts.erase(
        std::remove_if(parts.begin(), parts.end(), [](const auto& c) { return c["type"] == "NavAgent"; }),
        parts.end());
    RunOptions o = options(2.0);
    o.scene = dir / "broken.json";
    std::ofstream(o.scene) << shop.dump();
    o.reportDir = dir / "report";
    EXPECT_EQ(run(o), kExitFault);
    // Pins the number too, since the line above would pass with whatever value the constant had.
    EXPECT_EQ(kExitFault, 6);
    const std::string message = err.str();
    EXPECT_NE(message.find("smithyard run: the game stopped on a fault: NPCAIclerk on \"Clerk\""),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("no NavAgent"), std::string::npos) << message;
    // A single line end: the fault is told once and not repeated by another layer on its way out.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    const auto summary = nlohmann::json::parse(fileText(dir / "report" / "summary.json"));
    EXPECT_NE(summary["fault"].get<std::string>().find("NPCAIclerk"), std::string::npos);
    EXPECT_LT(summary["simulated_seconds"].get<double>(), 60.0);
    // The clerk was paid for and flushed: the save has it, and nothing the game had not flushed.
    engine::SqliteStore save(o.save);
    // The shop starts with just the 50 coins the first clerk costs, so 50 - 50 leaves 0. The
    // fallback of -1 tells a stored zero from a missing entry, and the fallback of 0 below does
    // the same for the one clerk.
    EXPECT_EQ(save.getFloat("cash", -1), 0.0f);
    EXPECT_EQ(save.getInt("unlockedClerks", 0), 1);
}

} // namespace
