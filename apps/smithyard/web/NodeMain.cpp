// smithyard.js: the game's command line compiled for node, on the machine's own files. `run`, `help` and
// the rest behave as the native program's, byte for byte except the wall time. What starts child
// processes (`sweep`, `payback`, the payback player) and `play` (a window) say in one line that they are
// for the native program and exit 2.
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/cli/Program.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// Under node the program is node itself, so the shop cannot be found beside the program as the native one
// finds it; a command that plays a shop and names none plays the source tree's, which this build sits in.
std::vector<const char*> withDefaultShop(int argc, char** argv) {
    std::vector<const char*> args(argv, argv + argc);
    const std::set<std::string> playing{"run", "play", "sweep", "payback"};
    if (argc < 2 || !playing.count(argv[1])) return args;
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]) == "--")
            break;
        else if (std::string(argv[i]).rfind("--scene", 0) == 0)
            return args;
    static const std::string shop = std::string(SMITHYARD_SOURCE_DIR) + "/content/shop.json";
    args.insert(args.begin() + 2, {"--scene", shop.c_str()});
    return args;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<const char*> args = withDefaultShop(argc, argv);
    argc = static_cast<int>(args.size());
    const char* const* argvWithShop = args.data();
    if (auto refusal = nativeOnly(smithyard::CommandLine::parse(argc, argvWithShop))) {
        std::cerr << *refusal << "\n";
        return smithyard::kExitUsage;
    }
    return smithyard::Program::main(
        argc, argvWithShop, [](const smithyard::PlayOptions&, int, const char* const*) {
            std::cerr << "smithyard play: the window is native only; in the browser open the page "
                         "(make web-serve)\n";
            return static_cast<int>(smithyard::kExitUsage);
        });
}
