/*
 * Sorts what the parser returned into a stream and an exit code: a usage error's message goes to
 * stderr, help goes to stdout as a success, and options go on to run().
 */
#include "apps/smithyard/RunCommand.h"

#include "apps/smithyard/CommandLine.h"

#include <iostream>

namespace smithyard {

int RunCommand::main(int argc, const char* const* argv) {
    auto parsed = CommandLine::parse(argc, argv);
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        std::cerr << usage->message;
        return kExitUsage;
    }
    if (auto* help = std::get_if<std::string>(&parsed)) {
        std::cout << *help;
        return kExitOk;
    }
    // std::get throws on any other alternative, so the usage error and the help must have returned
    // before this.
    return run(std::get<RunOptions>(parsed), std::cout, std::cerr);
}

int RunCommand::run(const RunOptions&, std::ostream&, std::ostream& err) {
    err << "smithyard run: not ready yet\n";
    return 1;
}

} // namespace smithyard
