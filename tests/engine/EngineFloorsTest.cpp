// The engine's floors, read from its includes: core at the bottom, the services above it (each standing
// only on core and on the services below it), the assembly that composes them on top. An include may
// point within its own folder or down to a lower floor, never up or sideways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The height of each folder of engine/. Folders at the same height know nothing of each other:
// 0 core; 1 the services that stand on core alone; 2 physics (on render); 3 input (on ui, physics and
// render); 4 the assembly that composes them all.
const std::map<std::string, int> kFloors = {
    {"core", 0},   {"util", 1}, {"store", 1},   {"tween", 1}, {"nav", 1},
    {"render", 1}, {"ui", 1},   {"physics", 2}, {"input", 3}, {"assembly", 4},
};

struct Include {
    std::string file;
    int line;
    std::string from;
    std::string to;
};

std::vector<Include> engineIncludes() {
    const fs::path engine = fs::path(SMITHYARD_SOURCE_DIR) / "engine";
    const std::regex include(R"re(^\s*#\s*include\s*"engine/([^/"]+)/)re");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), engine);
        const std::string folder = relative.begin()->string();
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, include))
                found.push_back({"engine/" + relative.generic_string(), line, folder, m[1].str()});
        }
    }
    return found;
}

TEST(EngineFloors, EveryIncludePointsWithinItsFolderOrDown) {
    const std::vector<Include> includes = engineIncludes();
    ASSERT_FALSE(includes.empty());
    for (const Include& inc : includes) {
        const auto from = kFloors.find(inc.from);
        const auto to = kFloors.find(inc.to);
        ASSERT_NE(from, kFloors.end()) << "engine/" << inc.from << " has no floor";
        ASSERT_NE(to, kFloors.end()) << inc.file << ":" << inc.line << " includes engine/" << inc.to
                                     << ", which has no floor";
        if (inc.from == inc.to) continue;
        EXPECT_LT(to->second, from->second)
            << inc.file << ":" << inc.line << " (" << inc.from << ", floor " << from->second << ") includes "
            << inc.to << " (floor " << to->second << ")";
    }
}

} // namespace
