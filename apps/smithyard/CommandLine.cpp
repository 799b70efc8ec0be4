/*
 * Turns the command line into one of three results: filled-in RunOptions, a help or version text,
 * or a UsageError. CLI11 checks the options first, writing some straight into RunOptions and
 * holding the rest as text in RunText. finishRunOptions converts that text once the whole line has
 * parsed. What goes wrong in either stage is thrown as a CLI11 error, and parse() catches it and
 * puts the fitting help below the message.
 */
#include "apps/smithyard/CommandLine.h"

#include "engine/util/DateTime.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

namespace smithyard {

namespace {

// A whole text that is a finite number, or nothing: "nan", "inf", "1e999" and "3 minutes" are not.
std::optional<double> finiteNumber(const std::string& text) {
    // std::stod throws on text it cannot read and on overflow, but stops quietly at the first
    // character that does not fit. The count in `used` catches that: "3 minutes" reads as 3 with
    // one character used out of nine, so it is refused.
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Each check returns what is wrong, or an empty text when the value is accepted.
std::string checkMinutes(const std::string& text) {
    // The empty optional is tested before the value is read, here and in the next two checks. 0 is
    // refused while 1000000 itself passes.
    const auto v = finiteNumber(text);
    if (v && *v > 0 && *v <= 1e6) return {};
    return "must be a number of minutes above 0 and at most one million";
}

std::string checkFrameRate(const std::string& text) {
    const auto v = finiteNumber(text);
    if (v && *v >= 1 && *v <= 1000) return {};
    return "must be a number of frames per second from 1 to 1000";
}

std::string checkSpeed(const std::string& text) {
    // "max" is settled before the number is read, since finiteNumber would refuse it.
    if (text == "max") return {};
    const auto v = finiteNumber(text);
    if (v && *v >= 0.01 && *v <= 1e6) return {};
    return "must be max, or a multiple of real time from 0.01 to one million";
}

// Digits only: a sign or a fraction would be read as some other seed without a word.
std::string checkSeed(const std::string& text) {
    uint64_t value = 0;
    const auto* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign, and no minus for an unsigned type. "1.5"
    // stops at the point, so stop differs from end; 18446744073709551616, one past the largest
    // value, comes back as an error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!text.empty() && error == std::errc() && stop == end) return {};
    return "must be a whole number from 0 to 2^64 - 1";
}

// Judges the spelling alone and does not look at the disk. "saves/" has an empty filename and is
// refused, as are "." and "..", while "saves/shop.db" passes.
std::string checkSaveFile(const std::string& text) {
    const std::filesystem::path path(text);
    const auto name = path.filename();
    if (!text.empty() && !name.empty() && name != "." && name != "..") return {};
    return "must name a file";
}

// 0 stands for "max". No typed number can collide with it, because checkSpeed accepts nothing
// below 0.01. The text must have passed that check, or std::stod could throw past parse()'s
// handlers.
double parseSpeed(const std::string& text) {
    return text == "max" ? 0.0 : std::stod(text);
}

double parseClock(const std::string& text) {
    const auto start = engine::DateTime::fromIsoText(text);
    // --clock has no check in addRunOptions, so a bad date surfaces here. It is thrown as a CLI11
    // error so that parse() reports it like any other bad option.
    if (!start)
        throw CLI::ValidationError("--clock",
                                   "must be a date and time like " + std::string(RunOptions::kDefaultClock));
    return start->toEpochSeconds();
}

// Whatever is not "none" or "tapper" becomes Greedy. That is sound only because IsMember in
// addRunOptions lets just the three names through; a new persona has to be added in both places.
PersonaKind personaNamed(const std::string& name) {
    return name == "none" ? PersonaKind::None : name == "tapper" ? PersonaKind::Tapper : PersonaKind::Greedy;
}

// Keeps the overrides in the order they were typed and stops at the first bad one. OverrideError
// is rethrown as a CLI11 error because parse() has no handler for it.
Overrides parseOverrides(const std::vector<std::string>& texts) {
    Overrides out;
    for (const std::string& text : texts) {
        try {
            out.push_back(Override::parse(text));
        } catch (const OverrideError& e) {
            throw CLI::ValidationError(e.what());
        }
    }
    return out;
}

// What `run` reads, kept as text until the whole line has parsed.
struct RunText {
    std::string speed = "max", persona = "greedy", report, log, clock = RunOptions::kDefaultClock;
    std::vector<std::string> sets;
};

// CLI11 keeps references to the fields of o and t and writes to them during app.parse(), so both
// must outlive the parsing. The defaults shown in the help are captured as each option is added,
// so the fields must hold them by then.
void addRunOptions(CLI::App& run, RunOptions& o, RunText& t) {
    run.add_option("--scene", o.scene, "the shop to play (JSON)")->type_name("FILE");
    run.add_option("--save", o.save, "the save file (SQLite)")->check(checkSaveFile, "")->type_name("FILE");
    run.add_option("--minutes", o.minutes, "simulated minutes to play, above 0, at most one million")
        ->check(checkMinutes, "");
    run.add_option("--speed", t.speed, "max, or N times real time (0.01 to one million)")
        ->check(checkSpeed, "")
        ->type_name("max|N");
    run.add_option("--persona", t.persona, "none, tapper or greedy")
        ->check(CLI::IsMember({"none", "tapper", "greedy"}))
        ->type_name("NAME");
    run.add_option("--seed", o.seed, "random seed, 0 to 2^64 - 1")->check(checkSeed, "")->type_name("N");
    run.add_option("--frame-rate", o.frameRate, "simulated frames per second, 1 to 1000")
        ->check(checkFrameRate, "")
        ->type_name("HZ");
    run.add_option("--set", t.sets, "OBJECT_PATH:Component.field=VALUE (JSON value), repeatable")
        ->type_name("OVERRIDE")
        ->always_capture_default(false)
        ->default_str("");
    run.add_option("--report", t.report, "write summary.json, events.jsonl, timeline.csv and chart.svg here")
        ->type_name("DIR");
    run.add_option("--log", t.log, "write the game's diagnostic lines to this file")->type_name("FILE");
    run.add_flag("--quiet", o.quiet, "show only the summary");
    run.add_flag("--fail-on-stall", o.failOnStall,
                 "exit 8 when the shop stalls (nothing earned for 5 minutes, "
                 "nothing affordable)");
    run.add_option("--clock", t.clock, "the shop's clock at the start; it runs with the simulated time")
        ->type_name("YYYY-MM-DDTHH:MM:SS");
}

void finishRunOptions(RunOptions& o, const RunText& t) {
    // Speed and persona were already checked; the clock and the overrides can still throw. With
    // both of those wrong, the clock is the one reported.
    o.speed = parseSpeed(t.speed);
    o.clockStart = parseClock(t.clock);
    o.persona = personaNamed(t.persona);
    o.overrides = parseOverrides(t.sets);
    if (!t.report.empty()) o.reportDir = t.report;
    if (!t.log.empty()) o.logFile = t.log;
}

} // namespace

// The newline is part of the text because Program::main prints it as it stands.
std::string CommandLine::version() {
#ifdef SMITHYARD_VERSION
    return std::string("smithyard ") + SMITHYARD_VERSION + "\n";
#else
    return "smithyard\n";
#endif
}

ParsedCommand CommandLine::parse(int argc, const char* const* argv) {
    CLI::App app{"Smithyard, the sword-shop idle game", "smithyard"};
    // Subcommands copy these option defaults when they are created, so this has to come before
    // add_subcommand.
    app.option_defaults()->always_capture_default();
    app.require_subcommand(1, 1);
    app.set_version_flag("--version", version());
    app.footer("`smithyard help COMMAND` or `smithyard COMMAND --help` tells more.");

    RunOptions runOptions;
    // Set before addRunOptions, which captures them as the defaults that the help shows.
    runOptions.scene = defaultScenePath();
    runOptions.save = defaultSavePath();
    RunText runText;
    CLI::App* run = app.add_subcommand("run", "play the shop headless with a scripted player");
    addRunOptions(*run, runOptions, runText);

    std::string helpTopic;
    CLI::App* help = app.add_subcommand("help", "show the commands, or one command's options");
    help->add_option("command", helpTopic, "a command");

    // CLI11's own help() shows the parsed subcommand's; these name what they describe.
    const auto mainHelp = [&] {
        return app.get_formatter()->make_help(&app, "smithyard", CLI::AppFormatMode::Normal);
    };
    const auto helpOf = [&](const std::string& name) -> std::string {
        // The empty filter lists every subcommand, used or not, so `help run` finds "run" although
        // only "help" was parsed. An empty or unknown name falls through to the main help.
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
            // An unknown topic is recognised by helpOf falling back to the main help. The error
            // thrown is caught below in this same function, so `help bogus` ends as a UsageError.
            if (!helpTopic.empty() && helpOf(helpTopic) == mainHelp())
                throw CLI::ValidationError("help", "no command \"" + helpTopic + "\"");
            return helpOf(helpTopic);
        }
        finishRunOptions(runOptions, runText);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp and CallForVersion are themselves ParseErrors, so their handlers must stand
        // before the general one, or asking for help would count as a usage error.
        CLI::App* sub = parsedCommand();
        return sub ? helpOf(sub->get_name()) : mainHelp();
    } catch (const CLI::CallForVersion&) {
        return version();
    } catch (const CLI::ParseError& e) {
        std::ostringstream out;
        CLI::App* sub = parsedCommand();
        // A mistake within `run` shows that command's options; one outside any command, or in
        // `help`, shows the main help.
        out << e.what() << "\n\n" << (sub && sub != help ? helpOf(sub->get_name()) : mainHelp());
        return UsageError{out.str()};
    }
    return runOptions;
}

} // namespace smithyard
