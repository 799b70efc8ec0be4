#include "apps/smithyard/cli/Program.h"

#include "apps/smithyard/balance/PaybackCommand.h"
#include "apps/smithyard/balance/SweepCommand.h"
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/cli/RunCommand.h"
#include "apps/smithyard/cli/WindowProgram.h"
#include "apps/smithyard/session/ContentLocator.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/StopSignals.h"

#include <iostream>
#include <optional>
#include <string>

namespace smithyard {

namespace {

// The command's name when it is to play a shop and none was named or found, else nothing. Asked before
// any command starts, so that `play` says so before it opens a window and `sweep` before its first run.
std::optional<std::string> commandWithoutContent(const ParsedCommand& parsed) {
    if (auto* o = std::get_if<RunOptions>(&parsed); o && o->scene.empty()) return "smithyard run";
    if (auto* o = std::get_if<PlayOptions>(&parsed); o && o->scene.empty()) return "smithyard play";
    if (auto* o = std::get_if<SweepOptions>(&parsed); o && o->scene.empty()) return "smithyard sweep";
    if (auto* o = std::get_if<PaybackOptions>(&parsed); o && o->scene.empty()) return "smithyard payback";
    return std::nullopt;
}

} // namespace

int Program::main(int argc, const char* const* argv) {
    return main(argc, argv, [](const PlayOptions&, int count, const char* const* args) {
        return WindowProgram::handOver(count, args, std::cerr);
    });
}

int Program::main(int argc, const char* const* argv, const Play& play) {
    // Before anything else, so that a signal while the shop loads still ends with a save and a report.
    StopSignals signals;
    ParsedCommand parsed = CommandLine::parse(argc, argv);
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        std::cerr << usage->message;
        return kExitUsage;
    }
    if (auto* text = std::get_if<std::string>(&parsed)) {
        std::cout << *text;
        return kExitOk;
    }
    if (const auto command = commandWithoutContent(parsed)) {
        std::cerr << ContentLocator::notFoundMessage(*command, ContentLocator::ofThisProgram());
        return kExitContent;
    }
    if (auto* sweep = std::get_if<SweepOptions>(&parsed))
        return SweepCommand::run(*sweep, std::cout, std::cerr);
    if (auto* merge = std::get_if<SweepMergeOptions>(&parsed))
        return SweepCommand::merge(*merge, std::cout, std::cerr);
    if (auto* payback = std::get_if<PaybackOptions>(&parsed))
        return PaybackCommand::run(*payback, std::cout, std::cerr);
    if (auto* options = std::get_if<PlayOptions>(&parsed)) return play(*options, argc, argv);
    return RunCommand::run(std::get<RunOptions>(parsed), std::cout, std::cerr);
}

} // namespace smithyard
