// The layers of the tree and the floors inside them, read from the includes of every source file.
//
// Layers: the engine at the bottom knows nothing above it; the front end (window, drawing, sound) knows the
// engine and nothing of the game; the game knows the engine and nothing of the front end or the apps; the
// apps wire them together, and of the apps only the window program (apps/smithyard/window/) and the
// browser's page (apps/smithyard/web/Page*) link the front end, so the headless programs include none of it.
//
// Floors: inside the engine and inside the apps every folder has a height. An include may point within its
// own folder or down to a lower floor, never up or sideways: folders at the same height know nothing of
// each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>> kLayers = {
    {"engine", {}},
    {"front", {"engine"}},
    {"game", {"engine"}},
    {"apps", {"engine", "front", "game"}},
};

// The engine's floors: 0 core; 1 the services that stand on core alone; 2 input (on ui, physics and
// render); 3 the assembly that composes them all.
const std::map<std::string, int> kEngineFloors = {
    {"core", 0},   {"util", 1}, {"store", 1},   {"tween", 1}, {"nav", 1},
    {"render", 1}, {"ui", 1},   {"physics", 1}, {"input", 2}, {"assembly", 3},
};

// The apps' floors: 0 the shop as a player meets it (its offers, names, taps); 1 watching and reporting a
// run; 2 the shop session (options, opening, finishing); 3 the balance tools (many runs as processes);
// 4 the scripted players (the careful one asks the balance tools); 5 the command line and its commands;
// 6 the window program, which hands its command line to the same commands; 7 the programs' mains: the
// desktop's main and the browser's (web/), which start the window and the commands.
const std::map<std::string, int> kAppFloors = {
    {"shop", 0}, {"report", 1}, {"session", 2}, {"balance", 3}, {"players", 4},
    {"cli", 5},  {"window", 6}, {"web", 7},     {"", 7},
};

struct Include {
    std::string file; // as in the tree: "engine/core/Ref.h"
    int line;
    std::string target; // the included path: "engine/core/World.h"
};

std::vector<Include> includesUnder(const std::string& top) {
    const fs::path root(SMITHYARD_SOURCE_DIR);
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, include))
                found.push_back({fs::relative(entry.path(), root).generic_string(), line, m[1].str()});
        }
    }
    return found;
}

// The n-th folder of a path ("engine/core/Ref.h", 1 -> "core"); empty for a file directly in the folder.
std::string folderAt(const std::string& path, size_t n) {
    std::vector<std::string> parts;
    for (const auto& part : fs::path(path))
        parts.push_back(part.string());
    return n + 1 < parts.size() ? parts[n] : "";
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

TEST(Architecture, NoIncludeRunsUpALayer) {
    for (const auto& [layer, below] : kLayers) {
        const std::vector<Include> includes = includesUnder(layer);
        ASSERT_FALSE(includes.empty()) << layer;
        for (const Include& inc : includes) {
            const std::string to = folderAt(inc.target, 0);
            if (to == layer || !kLayers.count(to)) continue; // its own layer, or a library's header
            EXPECT_TRUE(below.count(to))
                << inc.file << ":" << inc.line << " (" << layer << ") includes " << inc.target;
        }
    }
}

TEST(Architecture, TheHeadlessProgramIncludesNothingOfTheFrontEnd) {
    for (const Include& inc : includesUnder("apps")) {
        if (startsWith(inc.file, "apps/smithyard/window/") || startsWith(inc.file, "apps/smithyard/web/Page"))
            continue; // the window program and the browser's page
        EXPECT_FALSE(startsWith(inc.target, "front/"))
            << inc.file << ":" << inc.line << " includes " << inc.target;
    }
}

// Every include between two folders of `top` (whose folders sit at depth `depth`) points within its folder
// or down.
void expectFloors(const std::string& top, size_t depth, const std::map<std::string, int>& floors) {
    const std::vector<Include> includes = includesUnder(top);
    ASSERT_FALSE(includes.empty()) << top;
    for (const Include& inc : includes) {
        if (!startsWith(inc.target, top + "/")) continue;
        const std::string fromFolder = folderAt(inc.file, depth), toFolder = folderAt(inc.target, depth);
        const auto from = floors.find(fromFolder);
        const auto to = floors.find(toFolder);
        ASSERT_NE(from, floors.end()) << top << "/" << fromFolder << " has no floor (" << inc.file << ")";
        ASSERT_NE(to, floors.end()) << inc.file << ":" << inc.line << " includes " << inc.target
                                    << ", whose folder has no floor";
        if (fromFolder == toFolder) continue;
        EXPECT_LT(to->second, from->second)
            << inc.file << ":" << inc.line << " (" << fromFolder << ", floor " << from->second
            << ") includes " << inc.target << " (floor " << to->second << ")";
    }
}

TEST(Architecture, EveryIncludeOfTheEnginePointsWithinItsFolderOrDown) {
    expectFloors("engine", 1, kEngineFloors);
}

TEST(Architecture, EveryIncludeOfTheAppsPointsWithinItsFolderOrDown) {
    expectFloors("apps/smithyard", 2, kAppFloors);
}

} // namespace
