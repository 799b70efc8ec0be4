// smithyard.js: the game's command line compiled for node, on the machine's own files. `run`, `help` and
// the rest behave as the native program's, byte for byte except the wall time. What starts child
// processes (`sweep`, `payback`, the payback player) and `play` (a window) say in one line that they are
// for the native program and exit 2.
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/cli/Program.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <iostream>
#include <optional>
#include <string>

namespace {

std::optional<std::string> nativeOnly(const smithyard::ParsedCommand& parsed) {
    using namespace smithyard;
    if (std::holds_alternative<SweepOptions>(parsed) || std::holds_alternative<SweepMergeOptions>(parsed))
        return "smithyard sweep: native only (it plays each run in a process of its own); "
               "use the native smithyard";
    if (std::holds_alternative<PaybackOptions>(parsed))
        return "smithyard payback: native only (it plays each estimate in a process of its own); "
               "use the native smithyard";
    if (const auto* run = std::get_if<RunOptions>(&parsed); run && run->persona == PersonaKind::Payback)
        return "smithyard run: the payback player is native only (it estimates in processes of its own); "
               "use the native smithyard or another --persona";
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (auto refusal = nativeOnly(smithyard::CommandLine::parse(argc, argv))) {
        std::cerr << *refusal << "\n";
        return smithyard::kExitUsage;
    }
    return smithyard::Program::main(argc, argv, [](const smithyard::PlayOptions&, int, const char* const*) {
        std::cerr << "smithyard play: the window is native only; in the browser open the page "
                     "(make web-serve)\n";
        return static_cast<int>(smithyard::kExitUsage);
    });
}
