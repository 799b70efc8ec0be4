#include "apps/smithyard/Program.h"

#include "apps/smithyard/CommandLine.h"
#include "apps/smithyard/RunCommand.h"
#include "apps/smithyard/StopSignals.h"

#include <iostream>

namespace smithyard {

int Program::main(int argc, const char* const* argv) {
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
    return RunCommand::run(std::get<RunOptions>(parsed), std::cout, std::cerr);
}

} // namespace smithyard
