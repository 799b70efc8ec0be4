#include "apps/smithyard/CommandLine.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace smithyard {

namespace {

double parseSpeed(const std::string& text) {
    if (text == "max") return 0.0;
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !(v > 0))
        throw CLI::ValidationError("--speed", "must be max or a positive number");
    return v;
}

} // namespace

std::variant<RunOptions, UsageError, std::string> CommandLine::parse(int argc, const char* const* argv) {
    CLI::App app{"Smithyard, the sword-shop idle game, played headless"};
    app.require_subcommand(1, 1);
    CLI::App* run = app.add_subcommand("run", "play the shop headless with a scripted player");
    RunOptions o;
    o.scene = defaultScenePath();
    o.save = defaultSavePath();
    std::string speed = "max", persona = "greedy", report, log;
    run->add_option("--scene", o.scene, "the shop to play (JSON)");
    run->add_option("--save", o.save, "the save file (SQLite)");
    run->add_option("--minutes", o.minutes, "simulated minutes to play")->check(CLI::PositiveNumber);
    run->add_option("--speed", speed, "max, or N times real time");
    run->add_option("--persona", persona, "none, tapper or greedy")
        ->check(CLI::IsMember({"none", "tapper", "greedy"}));
    run->add_option("--seed", o.seed, "random seed");
    run->add_option("--frame-rate", o.frameRate, "simulated frames per second")
        ->check(CLI::Range(1.0, 1000.0));
    run->add_option("--report", report, "write summary.json, timeline.csv and chart.svg here");
    run->add_option("--log", log, "write the game's diagnostic lines to this file");
    run->add_flag("--quiet", o.quiet, "show only the summary");
    try {
        app.parse(argc, argv);
        o.speed = parseSpeed(speed);
    } catch (const CLI::CallForHelp&) {
        return run->parsed() ? run->help() : app.help();
    } catch (const CLI::ParseError& e) {
        std::ostringstream out;
        out << e.what() << "\n\n" << (run->parsed() ? run->help() : app.help());
        return UsageError{out.str()};
    }
    o.persona = persona == "none"     ? PersonaKind::None
                : persona == "tapper" ? PersonaKind::Tapper
                                      : PersonaKind::Greedy;
    if (!report.empty()) o.reportDir = report;
    if (!log.empty()) o.logFile = log;
    return o;
}

} // namespace smithyard
