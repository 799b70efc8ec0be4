/*
 * Turns argv into one ParsedCommand: a command's options, a help or version text, or a UsageError.
 * Commands builds the CLI11 tree, whose options write straight into the option structs or, where a
 * value needs more work, into text structs kept beside them. Once the whole line has parsed, the
 * finish functions convert those texts and check what spans several options. They report trouble
 * with CLI11's own exceptions, so one catch in Commands::parse serves both stages.
 */
#include "apps/smithyard/cli/CommandLine.h"

#include "apps/smithyard/balance/SeedRange.h"
#include "apps/smithyard/balance/SweepPlan.h"
#include "apps/smithyard/balance/SweepVary.h"
#include "apps/smithyard/cli/BuildInfo.h"
#include "apps/smithyard/cli/PlayCommandLine.h"
#include "apps/smithyard/cli/SessionCommandLine.h"
#include "apps/smithyard/session/ContentLocator.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <tuple>

namespace smithyard {

namespace {

const auto checkMinutes = SessionCommandLine::checkMinutes;
const auto checkFrameRate = SessionCommandLine::checkFrameRate;

// Each check returns what is wrong, or an empty text when the value is accepted.
std::string checkSpeed(const std::string& text) {
    if (text == "max") return {};
    const auto v = SessionCommandLine::finiteNumber(text);
    // The lower bound also keeps out 0, which parseSpeed uses to mean max.
    if (v && *v >= 0.01 && *v <= 1e6) return {};
    return "must be max, or a multiple of real time from 0.01 to one million";
}

// Relies on checkSpeed having accepted the text: stod would throw on anything that is not a
// number. "max" becomes 0.
double parseSpeed(const std::string& text) {
    return text == "max" ? 0.0 : std::stod(text);
}

// A name not listed falls through to Greedy. The IsMember lists on --persona let only these five
// names in, so a new persona has to be added there as well as here.
PersonaKind personaNamed(const std::string& name) {
    return name == "none"      ? PersonaKind::None
           : name == "tapper"  ? PersonaKind::Tapper
           : name == "payback" ? PersonaKind::Payback
           : name == "random"  ? PersonaKind::Random
                               : PersonaKind::Greedy;
}

// What `run` reads, kept as text until the whole line has parsed.
struct RunText {
    SessionCommandLine::Text session{RunOptions::kDefaultClock, {}, {}, {}};
    // The texts set here are also the defaults that the help shows, since adding an option
    // captures its variable's current value.
    std::string speed = "max", persona = "greedy", buy, replay;
};

// CLI11 keeps references to o and t and writes to them during the parse, so both must outlive the
// app's use of them.
void addRunOptions(CLI::App& run, RunOptions& o, RunText& t) {
    SessionCommandLine::addOptions(run, o, t.session);
    run.add_option("--minutes", o.minutes, "simulated minutes to play, above 0, at most one million")
        ->check(checkMinutes, "");
    run.add_option("--speed", t.speed, "max, or N times real time (0.01 to one million)")
        ->check(checkSpeed, "")
        ->type_name("max|N");
    run.add_option("--persona", t.persona, "none, tapper, greedy, payback or random")
        ->check(CLI::IsMember({"none", "tapper", "greedy", "payback", "random"}))
        ->type_name("NAME");
    run.add_option("--frame-rate", o.frameRate, "simulated frames per second, 1 to 1000")
        ->check(checkFrameRate, "")
        ->type_name("HZ");
    run.add_flag("--quiet", o.quiet, "show only the summary");
    run.add_flag("--brief-report", o.briefReport,
                 "with --report: a timeline row a simulated minute and no chart, what a sweep reads");
    run.add_option(
           "--buy", t.buy,
           "what-if play: buy this offer once affordable (\"clerk 2\"; nothing: none), then only open "
           "crates")
        ->type_name("OFFER");
    run.add_flag("--fail-on-stall", o.failOnStall,
                 "exit 8 when the shop stalls (nothing earned for 5 minutes after the first, "
                 "whatever is affordable)");
    // excludes() looks the other options up by name, so they must have been added before this one.
    // Only options given on the line conflict; their defaults do not.
    run.add_option("--replay", t.replay, "play the input recorded by `smithyard play --record` instead")
        ->type_name("FILE")
        ->excludes("--persona")
        ->excludes("--buy")
        ->excludes("--minutes")
        ->excludes("--frame-rate");
}

// Runs after the parse, when the texts have passed their checks.
void finishRunOptions(RunOptions& o, const RunText& t) {
    SessionCommandLine::finish(o, t.session);
    o.speed = parseSpeed(t.speed);
    o.persona = personaNamed(t.persona);
    // An option left out has an empty text, and then buy and replay keep the value they already
    // have.
    if (!t.buy.empty()) o.buy = t.buy;
    if (!t.replay.empty()) o.replay = t.replay;
}

// SeedRange::parse explains a refusal in problem. Thrown as a ValidationError, it reaches the user
// like any error CLI11 finds itself.
SeedRange parseSeeds(const std::string& text) {
    std::string problem;
    if (auto range = SeedRange::parse(text, problem)) return *range;
    throw CLI::ValidationError("--seeds", problem);
}

std::pair<int, int> parseShard(const std::string& text) {
    int k = 0, n = 0;
    char rest = 0;
    // The %c is there to catch trailing text: "2/4" converts 2 items and passes, "2/4x" converts 3
    // and "2" only 1, so both are refused. 5/4 fails on K above N.
    if (std::sscanf(text.c_str(), "%d/%d%c", &k, &n, &rest) != 2 || n < 1 || k < 1 || k > n)
        throw CLI::ValidationError("--shard", "must be K/N with 1 <= K <= N (e.g. 2/4)");
    return {k, n};
}

// Holds what `sweep` reads as text until finishSweepOptions. The shard "1/1" is the whole sweep.
struct SweepText {
    std::string persona = "greedy", seeds = "1..20", shard = "1/1", out;
    std::vector<std::string> sets, variants;
    std::string vary;
};

void addSweepOptions(CLI::App& sweep, SweepOptions& o, SweepText& t) {
    sweep.add_option("--scene", o.scene, "the shop to play (JSON)")->type_name("FILE");
    sweep.add_option("--seeds", t.seeds, "the seeds: FIRST..LAST, or N for 1..N")->type_name("A..B|N");
    sweep.add_option("--minutes", o.minutes, "simulated minutes of each run")->check(checkMinutes, "");
    sweep.add_option("--persona", t.persona, "none, tapper, greedy, payback or random")
        ->check(CLI::IsMember({"none", "tapper", "greedy", "payback", "random"}))
        ->type_name("NAME");
    sweep.add_option("--frame-rate", o.frameRate, "simulated frames per second")
        ->check(checkFrameRate, "")
        ->type_name("HZ");
    sweep.add_option("--jobs", o.jobs, "runs at once (0: one per CPU given; at most 4 a CPU)")
        ->check(CLI::NonNegativeNumber);
    // Names and overrides land in two separate lists, which lose their order relative to each
    // other; finishSweepOptions gets it back from parse_order().
    sweep.add_option("--variant", t.variants, "starts a variant; the --set options after it are its own")
        ->type_name("NAME")
        ->always_capture_default(false)
        ->default_str("");
    sweep
        .add_option("--set", t.sets,
                    "OBJECT_PATH:Component.field=VALUE, for every variant before any --variant")
        ->type_name("OVERRIDE")
        ->always_capture_default(false)
        ->default_str("");
    // Must come after --variant is added, because it excludes it by name. Both fill the same list
    // of variants.
    sweep
        .add_option("--vary", t.vary,
                    "one variant per value: OBJECT_PATH:Component.field=FROM..TO/STEP or =a,b,c")
        ->type_name("OVERRIDE")
        ->excludes("--variant");
    sweep.add_option("--shard", t.shard, "play only share K of N (see sweep merge)")->type_name("K/N");
    sweep.add_option("--out", t.out, "the sweep's folder")->type_name("DIR");
    sweep.add_flag("--quiet", o.quiet, "no progress bar");
    sweep.add_flag("--resume", o.resume, "keep the finished runs in --out and play only the rest");
    sweep.add_flag("--force", o.force, "clear --out first, whatever sweep it holds")->excludes("--resume");
    sweep.add_flag("--full-reports", o.fullReports,
                   "each run's report in full: a timeline row a simulated second and a chart");
}

// --set before the first --variant is for every variant; after one, for that variant.
void finishSweepOptions(const CLI::App& sweep, SweepOptions& o, const SweepText& t) {
    // Checked here and not with required(), because `sweep merge` also parses sweep, and would
    // then be asked for sweep's --out besides its own.
    if (t.out.empty()) throw CLI::RequiredError("--out");
    o.out = t.out;
    o.persona = personaNamed(t.persona);
    const SeedRange seeds = parseSeeds(t.seeds);
    o.firstSeed = seeds.first;
    o.lastSeed = seeds.last;
    std::tie(o.shard, o.shards) = parseShard(t.shard);
    // parse_order() names the options as they came, and these two indexes take the next text of
    // each kind. For `--set A --variant x --set B`, A goes to the shared overrides, x opens a
    // variant and B goes to x.
    size_t variant = 0, set = 0;
    for (const CLI::Option* opt : sweep.parse_order()) {
        if (opt->get_name() == "--variant") {
            const std::string& name = t.variants.at(variant++);
            // The name becomes a folder under the sweep's runs, so it is limited to plain
            // characters.
            if (!SweepPlan::nameIsSafe(name))
                throw CLI::ValidationError("--variant", "\"" + name + "\" must be letters, digits, - _ or .");
            // Two variants of one name would write their runs to the same folders.
            for (const Variant& v : o.variants)
                if (v.name == name)
                    throw CLI::ValidationError("--variant", "\"" + name + "\" is given twice");
            o.variants.push_back({name, {}});
        } else if (opt->get_name() == "--set") {
            // One text goes in, so the list that comes back is read at its front.
            Overrides one = SessionCommandLine::parseOverrides({t.sets.at(set++)});
            (o.variants.empty() ? o.overrides : o.variants.back().overrides).push_back(one.front());
        }
    }
    // --variant cannot be given along with --vary, so this replaces nothing. Any --set on the line
    // is already in the shared overrides and stays there.
    if (!t.vary.empty()) {
        try {
            o.variants = SweepVary::variants(t.vary);
        } catch (const OverrideError& e) {
            // Rethrown as CLI11's error so that Commands::parse prints it with the sweep's help.
            throw CLI::ValidationError(e.what());
        }
    }
    // A sweep without variants still plays each seed once, so it counts as one.
    const uint64_t variants = std::max<size_t>(1, o.variants.size());
    // Dividing the limit avoids a product that could overflow with a huge seed range. The result
    // is the same: with a limit of 100 and 3 variants, 33 seeds (99 runs) pass and 34 (102 runs)
    // do not.
    if (seeds.count() > SweepPlan::kMostRuns / variants)
        throw CLI::ValidationError("--seeds", fmt::format("{} seed(s) of {} variant(s) is more than {} runs",
                                                          seeds.count(), variants, SweepPlan::kMostRuns));
}

struct MergeText {
    std::string out;
};

// Both the folder to write and at least one shard are required, so no finishing check is needed
// beyond copying out.
void addMergeOptions(CLI::App& merge, SweepMergeOptions& o, MergeText& t) {
    merge.add_option("--out", t.out, "the merged sweep's folder")->type_name("DIR")->required();
    merge.add_option("shards", o.shardDirs, "the shards' folders")->type_name("DIR")->required();
    merge.add_flag("--quiet", o.quiet, "print nothing but errors");
}

// What `payback` reads as text or counts, kept until the whole line has parsed.
struct PaybackText {
    std::vector<std::string> sets;
    double minutesIn = 0;
    std::string seeds = "10";
    // These point to options owned by the payback command. They are kept to ask after the parse
    // whether each was given, which the values alone do not tell.
    CLI::Option* save = nullptr;
    CLI::Option* minutesInOption = nullptr;
};

void addPaybackOptions(CLI::App& payback, PaybackOptions& o, PaybackText& t) {
    t.save = payback.add_option("--save", o.save, "the save to start from (only copies are played)")
                 ->check(SessionCommandLine::checkSaveFile, "")
                 ->type_name("FILE");
    // The default is kept out of the help because the 0 in minutesIn means "not given". --save is
    // added first so that its pointer can be excluded here.
    t.minutesInOption =
        payback
            .add_option("--minutes-in", t.minutesIn,
                        "instead of a save: the greedy player's from a fresh shop to this minute")
            ->check(checkMinutes, "")
            ->type_name("M")
            ->always_capture_default(false)
            ->default_str("")
            ->excludes(t.save);
    payback.add_option("--scene", o.scene, "the shop to play (JSON)")->type_name("FILE");
    payback.add_option("--minutes", o.minutes, "simulated minutes to play on")->check(checkMinutes, "");
    payback.add_option("--seeds", t.seeds, "the seeds, FIRST..LAST or N for 1..N (at most 1000)")
        ->type_name("A..B|N");
    payback.add_option("--frame-rate", o.frameRate, "simulated frames per second")
        ->check(checkFrameRate, "")
        ->type_name("HZ");
    payback.add_option("--set", t.sets, "OBJECT_PATH:Component.field=VALUE, repeatable")
        ->type_name("OVERRIDE")
        ->always_capture_default(false)
        ->default_str("");
    payback.add_option("--jobs", o.jobs, "runs at once (0: one per CPU given)")
        ->check(CLI::NonNegativeNumber);
}

void finishPaybackOptions(PaybackOptions& o, const PaybackText& t) {
    o.overrides = SessionCommandLine::parseOverrides(t.sets);
    // Exactly one starting point is needed: giving both is refused by excludes() during the parse,
    // giving neither is refused here. minutesIn is set only when the option was on the line.
    if (t.minutesInOption->count() > 0)
        o.minutesIn = t.minutesIn;
    else if (t.save->count() == 0)
        throw CLI::RequiredError("--save FILE or --minutes-in M");
    const SeedRange seeds = parseSeeds(t.seeds);
    // Comes before the cast below, so the count is known to fit an int.
    if (seeds.count() > 1000) throw CLI::ValidationError("--seeds", "at most 1000 seeds");
    o.firstSeed = seeds.first;
    o.seeds = static_cast<int>(seeds.count());
}

// The whole command line: every command with its options, and what each reads them into.
class Commands {
public:
    Commands() {
        app_.option_defaults()->always_capture_default();
        // Exactly one command must be given; parsed() relies on this when it treats whatever is
        // left as `run`.
        app_.require_subcommand(1, 1);
        app_.set_version_flag("--version", CommandLine::version());
        app_.footer("`smithyard help COMMAND` or `smithyard COMMAND --help` tells more.\n" +
                    ContentLocator::describe(ContentLocator::ofThisProgram()));
        // Made after the defaults above, which each command takes from the program's when it is made.
        run_ = app_.add_subcommand("run", "play the shop headless with a scripted player");
        sweep_ = app_.add_subcommand("sweep",
                                     "play many seeds and variants, one run per CPU given, and compare them");
        merge_ = sweep_->add_subcommand("merge", "combine the folders of a sharded sweep into one");
        payback_ = app_.add_subcommand(
            "payback", "from a copy of a save: what every purchase earns and when it pays back");
        play_ = app_.add_subcommand("play", "play the shop in a window");
        help_ = app_.add_subcommand("help", "show the commands, or one command's options");
        addRunOptions(*run_, runOptions_, runText_);
        // Set before the options are added, because adding --scene captures this value as the
        // default in the help. The same goes for payback's scene below.
        sweepOptions_.scene = ContentLocator::defaultShop();
        addSweepOptions(*sweep_, sweepOptions_, sweepText_);
        addMergeOptions(*merge_, mergeOptions_, mergeText_);
        paybackOptions_.scene = ContentLocator::defaultShop();
        addPaybackOptions(*payback_, paybackOptions_, paybackText_);
        PlayCommandLine::addOptions(*play_, playOptions_, playText_);
        help_->add_option("command", helpTopic_, "a command");
    }

    ParsedCommand parse(int argc, const char* const* argv) {
        // parsed() is called inside the try so that the errors of the finish functions are caught
        // too. CallForHelp and CallForVersion are ParseErrors themselves, so their catches must
        // stand before the general one.
        try {
            app_.parse(argc, argv);
            return parsed();
        } catch (const CLI::CallForHelp&) {
            // Asked first because merge is nested in sweep: both count as parsed, and
            // parsedCommand() would answer with sweep.
            if (merge_->parsed()) return helpOf(*merge_, "smithyard sweep merge");
            CLI::App* sub = parsedCommand();
            // No command was parsed when --help stands alone, and then the main help is shown.
            return sub ? helpOf(sub->get_name()) : mainHelp();
        } catch (const CLI::CallForVersion&) {
            return CommandLine::version();
        } catch (const CLI::ParseError& e) {
            std::ostringstream out;
            CLI::App* sub = parsedCommand();
            // The help that follows the message is that of the command in use. For a mistake in
            // `help` itself the main help is more useful, as it lists the commands.
            out << e.what() << "\n\n" << (sub && sub != help_ ? helpOf(sub->get_name()) : mainHelp());
            return UsageError{out.str()};
        }
    }

private:
    // The options of the command that parsed, finished now that the whole line has been read.
    ParsedCommand parsed() {
        if (help_->parsed()) {
            // helpOf() answers an unknown name with the main help, so getting that text back for a
            // topic means there is no such command. Without a topic the main help is what was
            // asked for.
            if (!helpTopic_.empty() && helpOf(helpTopic_) == mainHelp())
                throw CLI::ValidationError("help", "no command \"" + helpTopic_ + "\"");
            return helpOf(helpTopic_);
        }
        if (payback_->parsed()) {
            finishPaybackOptions(paybackOptions_, paybackText_);
            return paybackOptions_;
        }
        // Must be tested before sweep, which also counts as parsed when merge does.
        if (merge_->parsed()) {
            mergeOptions_.out = mergeText_.out;
            return mergeOptions_;
        }
        if (sweep_->parsed()) {
            finishSweepOptions(*sweep_, sweepOptions_, sweepText_);
            return sweepOptions_;
        }
        if (play_->parsed()) {
            PlayCommandLine::finish(playOptions_, playText_);
            return playOptions_;
        }
        // Every other command has returned above, so this is `run`.
        finishRunOptions(runOptions_, runText_);
        return runOptions_;
    }

    // CLI11's own help() shows the parsed subcommand's; these name what they describe.
    std::string helpOf(CLI::App& command, const std::string& name) const {
        return command.get_formatter()->make_help(&command, name, CLI::AppFormatMode::Normal);
    }
    std::string mainHelp() { return helpOf(app_, "smithyard"); }
    std::string helpOf(const std::string& name) {
        // With a filter argument, even an empty one, CLI11 lists all subcommands; without it, only
        // the parsed ones. Only the top level is searched, so merge is not found here.
        for (CLI::App* sub : app_.get_subcommands({}))
            if (sub->get_name() == name) return helpOf(*sub, "smithyard " + name);
        return mainHelp();
    }
    CLI::App* parsedCommand() {
        for (CLI::App* sub : app_.get_subcommands({}))
            if (sub->parsed()) return sub;
        return nullptr;
    }

    // Owns the commands that the pointers below refer to, while its options refer to the structs
    // below. A Commands object must therefore stay where it was built, not be copied or moved.
    CLI::App app_{"Smithyard, the sword-shop idle game", "smithyard"};
    RunOptions runOptions_;
    RunText runText_;
    CLI::App* run_ = nullptr;
    SweepOptions sweepOptions_;
    SweepText sweepText_;
    CLI::App* sweep_ = nullptr;
    SweepMergeOptions mergeOptions_;
    MergeText mergeText_;
    CLI::App* merge_ = nullptr;
    PaybackOptions paybackOptions_;
    PaybackText paybackText_;
    CLI::App* payback_ = nullptr;
    PlayOptions playOptions_;
    PlayCommandLine::Text playText_;
    CLI::App* play_ = nullptr;
    std::string helpTopic_;
    CLI::App* help_ = nullptr;
};

} // namespace

// Also the text of the --version flag, which the constructor of Commands sets.
std::string CommandLine::version() {
    return "smithyard " + BuildInfo::version() + "\n" +
           ContentLocator::describe(ContentLocator::ofThisProgram());
}

ParsedCommand CommandLine::parse(int argc, const char* const* argv) {
    // A new Commands for each call, so no text or count is left from an earlier line. What is
    // returned is a copy of the options and does not depend on the temporary.
    return Commands().parse(argc, argv);
}

} // namespace smithyard
