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
    if (v && *v >= 0.01 && *v <= 1e6) return {};
    return "must be max, or a multiple of real time from 0.01 to one million";
}

double parseSpeed(const std::string& text) {
    return text == "max" ? 0.0 : std::stod(text);
}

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
    std::string speed = "max", persona = "greedy", buy, replay;
};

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
    run.add_option("--replay", t.replay, "play the input recorded by `smithyard play --record` instead")
        ->type_name("FILE")
        ->excludes("--persona")
        ->excludes("--buy")
        ->excludes("--minutes")
        ->excludes("--frame-rate");
}

void finishRunOptions(RunOptions& o, const RunText& t) {
    SessionCommandLine::finish(o, t.session);
    o.speed = parseSpeed(t.speed);
    o.persona = personaNamed(t.persona);
    if (!t.buy.empty()) o.buy = t.buy;
    if (!t.replay.empty()) o.replay = t.replay;
}

SeedRange parseSeeds(const std::string& text) {
    std::string problem;
    if (auto range = SeedRange::parse(text, problem)) return *range;
    throw CLI::ValidationError("--seeds", problem);
}

std::pair<int, int> parseShard(const std::string& text) {
    int k = 0, n = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d/%d%c", &k, &n, &rest) != 2 || n < 1 || k < 1 || k > n)
        throw CLI::ValidationError("--shard", "must be K/N with 1 <= K <= N (e.g. 2/4)");
    return {k, n};
}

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
    if (t.out.empty()) throw CLI::RequiredError("--out");
    o.out = t.out;
    o.persona = personaNamed(t.persona);
    const SeedRange seeds = parseSeeds(t.seeds);
    o.firstSeed = seeds.first;
    o.lastSeed = seeds.last;
    std::tie(o.shard, o.shards) = parseShard(t.shard);
    size_t variant = 0, set = 0;
    for (const CLI::Option* opt : sweep.parse_order()) {
        if (opt->get_name() == "--variant") {
            const std::string& name = t.variants.at(variant++);
            if (!SweepPlan::nameIsSafe(name))
                throw CLI::ValidationError("--variant", "\"" + name + "\" must be letters, digits, - _ or .");
            for (const Variant& v : o.variants)
                if (v.name == name)
                    throw CLI::ValidationError("--variant", "\"" + name + "\" is given twice");
            o.variants.push_back({name, {}});
        } else if (opt->get_name() == "--set") {
            Overrides one = SessionCommandLine::parseOverrides({t.sets.at(set++)});
            (o.variants.empty() ? o.overrides : o.variants.back().overrides).push_back(one.front());
        }
    }
    if (!t.vary.empty()) {
        try {
            o.variants = SweepVary::variants(t.vary);
        } catch (const OverrideError& e) {
            throw CLI::ValidationError(e.what());
        }
    }
    const uint64_t variants = std::max<size_t>(1, o.variants.size());
    if (seeds.count() > SweepPlan::kMostRuns / variants)
        throw CLI::ValidationError("--seeds", fmt::format("{} seed(s) of {} variant(s) is more than {} runs",
                                                          seeds.count(), variants, SweepPlan::kMostRuns));
}

} // namespace

std::string CommandLine::version() {
    return "smithyard " + BuildInfo::version() + "\n" +
           ContentLocator::describe(ContentLocator::ofThisProgram());
}

ParsedCommand CommandLine::parse(int argc, const char* const* argv) {
    CLI::App app{"Smithyard, the sword-shop idle game", "smithyard"};
    app.option_defaults()->always_capture_default();
    app.require_subcommand(1, 1);
    app.set_version_flag("--version", version());
    app.footer("`smithyard help COMMAND` or `smithyard COMMAND --help` tells more.\n" +
               ContentLocator::describe(ContentLocator::ofThisProgram()));

    RunOptions runOptions;
    RunText runText;
    CLI::App* run = app.add_subcommand("run", "play the shop headless with a scripted player");
    addRunOptions(*run, runOptions, runText);

    SweepOptions sweepOptions;
    sweepOptions.scene = ContentLocator::defaultShop();
    SweepText sweepText;
    CLI::App* sweep =
        app.add_subcommand("sweep", "play many seeds and variants, one run per CPU given, and compare them");
    addSweepOptions(*sweep, sweepOptions, sweepText);
    SweepMergeOptions mergeOptions;
    std::string mergeOut;
    CLI::App* merge = sweep->add_subcommand("merge", "combine the folders of a sharded sweep into one");
    merge->add_option("--out", mergeOut, "the merged sweep's folder")->type_name("DIR")->required();
    merge->add_option("shards", mergeOptions.shardDirs, "the shards' folders")->type_name("DIR")->required();
    merge->add_flag("--quiet", mergeOptions.quiet, "print nothing but errors");

    PaybackOptions paybackOptions;
    paybackOptions.scene = ContentLocator::defaultShop();
    std::vector<std::string> paybackSets;
    CLI::App* payback = app.add_subcommand(
        "payback", "from a copy of a save: what every purchase earns and when it pays back");
    double paybackMinutesIn = 0;
    CLI::Option* paybackSave =
        payback->add_option("--save", paybackOptions.save, "the save to start from (only copies are played)")
            ->check(SessionCommandLine::checkSaveFile, "")
            ->type_name("FILE");
    CLI::Option* paybackMinutesInOption =
        payback
            ->add_option("--minutes-in", paybackMinutesIn,
                         "instead of a save: the greedy player's from a fresh shop to this minute")
            ->check(checkMinutes, "")
            ->type_name("M")
            ->always_capture_default(false)
            ->default_str("")
            ->excludes(paybackSave);
    payback->add_option("--scene", paybackOptions.scene, "the shop to play (JSON)")->type_name("FILE");
    payback->add_option("--minutes", paybackOptions.minutes, "simulated minutes to play on")
        ->check(checkMinutes, "");
    std::string paybackSeeds = "10";
    payback->add_option("--seeds", paybackSeeds, "the seeds, FIRST..LAST or N for 1..N (at most 1000)")
        ->type_name("A..B|N");
    payback->add_option("--frame-rate", paybackOptions.frameRate, "simulated frames per second")
        ->check(checkFrameRate, "")
        ->type_name("HZ");
    payback->add_option("--set", paybackSets, "OBJECT_PATH:Component.field=VALUE, repeatable")
        ->type_name("OVERRIDE")
        ->always_capture_default(false)
        ->default_str("");
    payback->add_option("--jobs", paybackOptions.jobs, "runs at once (0: one per CPU given)")
        ->check(CLI::NonNegativeNumber);

    PlayOptions playOptions;
    PlayCommandLine::Text playText;
    CLI::App* play = app.add_subcommand("play", "play the shop in a window");
    PlayCommandLine::addOptions(*play, playOptions, playText);

    std::string helpTopic;
    CLI::App* help = app.add_subcommand("help", "show the commands, or one command's options");
    help->add_option("command", helpTopic, "a command");

    // CLI11's own help() shows the parsed subcommand's; these name what they describe.
    const auto mainHelp = [&] {
        return app.get_formatter()->make_help(&app, "smithyard", CLI::AppFormatMode::Normal);
    };
    const auto helpOf = [&](const std::string& name) -> std::string {
        for (CLI::App* sub : app.get_subcommands({}))
            if (sub->get_name() == name)
                return sub->get_formatter()->make_help(sub, "smithyard " + name, CLI::AppFormatMode::Normal);
        return mainHelp();
    };
    const auto parsedCommand = [&]() -> CLI::App* {
        for (CLI::App* sub : app.get_subcommands({}))
            if (sub->parsed()) return sub;
        return nullptr;
    };
    try {
        app.parse(argc, argv);
        if (help->parsed()) {
            if (!helpTopic.empty() && helpOf(helpTopic) == mainHelp())
                throw CLI::ValidationError("help", "no command \"" + helpTopic + "\"");
            return helpOf(helpTopic);
        }
        if (payback->parsed()) {
            paybackOptions.overrides = SessionCommandLine::parseOverrides(paybackSets);
            if (paybackMinutesInOption->count() > 0)
                paybackOptions.minutesIn = paybackMinutesIn;
            else if (paybackSave->count() == 0)
                throw CLI::RequiredError("--save FILE or --minutes-in M");
            const SeedRange seeds = parseSeeds(paybackSeeds);
            if (seeds.count() > 1000) throw CLI::ValidationError("--seeds", "at most 1000 seeds");
            paybackOptions.firstSeed = seeds.first;
            paybackOptions.seeds = static_cast<int>(seeds.count());
            return paybackOptions;
        }
        if (merge->parsed()) {
            mergeOptions.out = mergeOut;
            return mergeOptions;
        }
        if (sweep->parsed()) {
            finishSweepOptions(*sweep, sweepOptions, sweepText);
            return sweepOptions;
        }
        if (play->parsed()) {
            PlayCommandLine::finish(playOptions, playText);
            return playOptions;
        }
        finishRunOptions(runOptions, runText);
    } catch (const CLI::CallForHelp&) {
        if (merge->parsed())
            return merge->get_formatter()->make_help(merge, "smithyard sweep merge",
                                                     CLI::AppFormatMode::Normal);
        CLI::App* sub = parsedCommand();
        return sub ? helpOf(sub->get_name()) : mainHelp();
    } catch (const CLI::CallForVersion&) {
        return version();
    } catch (const CLI::ParseError& e) {
        std::ostringstream out;
        CLI::App* sub = parsedCommand();
        out << e.what() << "\n\n" << (sub && sub != help ? helpOf(sub->get_name()) : mainHelp());
        return UsageError{out.str()};
    }
    return runOptions;
}

} // namespace smithyard
