// smithyard.js: the game's command line compiled for node, on the machine's own files. `run`, `help` and
// the rest behave as the native program's, byte for byte except the wall time. What starts child
// processes (`sweep`, `payback`, the payback player) and `play` (a window) say in one line that they are
// for the native program and exit 2.
#include "apps/smithyard/cli/CommandLine.h"
#include "apps/smithyard/cli/Program.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the default save lives and where the save's check copy is made, as for the native program. The
// compiled program starts with an environment of its own; node's is read from the process's own file (the
// program sees the machine's files).
void takeNodeEnvironment() {
    std::ifstream file("/proc/self/environ", std::ios::binary);
    std::string entry;
    while (std::getline(file, entry, '\0')) {
        const auto equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = entry.substr(0, equals);
        if (name == "HOME" || name == "XDG_DATA_HOME" || name == "TMPDIR")
            setenv(name.c_str(), entry.c_str() + equals + 1, 1);
    }
}

// The save's check copies go into a folder of this run's own inside the temporary folder: locks do nothing
// in the compiled program, so a native program tidying the temporary folder would take a copy made there
// for an abandoned one and remove it in the middle of the check. Removed when the program ends.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "smithyard-node-XXXXXX").string();
        if (!mkdtemp(name.data())) return; // the copies then go to the temporary folder itself
        folder_ = name;
        setenv("TMPDIR", name.c_str(), 1);
    }
    ~OwnTemporaryFolder() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

private:
    std::filesystem::path folder_;
};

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
    takeNodeEnvironment();
    const OwnTemporaryFolder temporary;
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
