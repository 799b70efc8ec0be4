/*
 * Works out which shop file to play by default. ofThisProgram collects the folders, then
 * installedScene and sourceScene each turn them into a path, where an empty path means that the
 * place does not apply. find returns the first that is a real file, while candidates lists the
 * same paths unchecked for the messages. File system errors count as "not there" and are not
 * thrown.
 */
#include "apps/smithyard/session/ContentLocator.h"

#include <system_error>

namespace smithyard {

namespace {

const char* kSceneFile = "shop.json";

// Relies on Linux's /proc. If the link cannot be read, the empty path carries on into programDir
// and rules out both places.
std::filesystem::path programFile() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The same folder, however it is spelt (a link, a trailing slash, "..").
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    // equivalent reports an error when a folder does not exist, for example a build folder since
    // deleted; that counts as different.
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

std::filesystem::path installedScene(const ContentLocator::Places& places) {
    if (places.programDir.empty()) return {};
    // The ".." is folded as text: /opt/game/bin with ../share/smithyard/content gives
    // /opt/game/share/smithyard/content/shop.json. An absolute installedContent replaces the
    // program's folder altogether.
    return (places.programDir / places.installedContent / kSceneFile).lexically_normal();
}

std::filesystem::path sourceScene(const ContentLocator::Places& places) {
    // The program must lie directly in the build folder; a subfolder of it does not match.
    if (!sameFolder(places.programDir, places.buildDir) || places.sourceDir.empty()) return {};
    return places.sourceDir / "content" / kSceneFile;
}

} // namespace

std::filesystem::path ContentLocator::defaultShop() {
    const auto found = find();
    return found ? found->scene : std::filesystem::path();
}

ContentLocator::Places ContentLocator::ofThisProgram() {
    Places places;
    places.programDir = programFile().parent_path();
#ifdef SMITHYARD_INSTALLED_CONTENT
    places.installedContent = SMITHYARD_INSTALLED_CONTENT;
#else
    places.installedContent = "../share/smithyard/content";
#endif
#if defined(SMITHYARD_BUILD_DIR) && defined(SMITHYARD_SOURCE_DIR)
    places.buildDir = SMITHYARD_BUILD_DIR;
    places.sourceDir = SMITHYARD_SOURCE_DIR;
#endif
    return places;
}

std::vector<std::filesystem::path> ContentLocator::candidates(const Places& places) {
    std::vector<std::filesystem::path> out;
    if (auto installed = installedScene(places); !installed.empty()) out.push_back(installed);
    if (auto source = sourceScene(places); !source.empty()) out.push_back(source);
    return out;
}

// Keep the order in step with candidates, or the messages would report another search than the one
// made. Installed content wins when both files exist.
std::optional<FoundContent> ContentLocator::find(const Places& places) {
    if (auto installed = installedScene(places); isFile(installed))
        return FoundContent{installed, "installed"};
    if (auto source = sourceScene(places); isFile(source)) return FoundContent{source, "source tree"};
    return std::nullopt;
}

std::string ContentLocator::notFoundMessage(const std::string& command, const Places& places) {
    std::string looked;
    for (const auto& path : candidates(places))
        looked += (looked.empty() ? "" : " nor ") + path.string();
    // Without a program folder neither place applies, so there is no path to name.
    if (looked.empty()) looked = "(the program's own folder is unknown)";
    return command + ": no shop content found: there is no " + looked +
           "; an installed game keeps it in share/smithyard/content beside its bin folder, or name the "
           "shop " +
           "with --scene FILE\n";
}

std::string ContentLocator::describe(const Places& places) {
    if (auto found = find(places)) return "content: " + found->scene.string() + " (" + found->where + ")\n";
    std::string looked;
    for (const auto& path : candidates(places))
        looked += (looked.empty() ? "" : ", ") + path.string();
    return "content: none found (looked for " + (looked.empty() ? std::string("nothing") : looked) +
           "); pass --scene FILE\n";
}

} // namespace smithyard
