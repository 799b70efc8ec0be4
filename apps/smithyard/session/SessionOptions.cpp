/*
 * Works out the default save and cache paths from the environment, and words what is wrong with a
 * session's save path.
 */
#include "apps/smithyard/session/SessionOptions.h"

#include <cstdlib>

namespace smithyard {

std::filesystem::path defaultSavePath() {
    // A variable set but empty counts as unset. Without HOME too, the path starts at the current
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "smithyard" / "save.sqlite";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "smithyard" /
           "save.sqlite";
}

std::filesystem::path defaultCacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "smithyard";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".cache" / "smithyard";
}

std::optional<std::string> SessionOptions::mistake() const {
    if (const auto wrong = saveMistake(save)) return "--save \"" + save.string() + "\" " + *wrong;
    return std::nullopt;
}

// An empty path (an unset variable) would save nowhere at all, and a folder can never be one.
std::optional<std::string> SessionOptions::saveMistake(const std::filesystem::path& save) {
    const auto name = save.filename();
    // A path ending in a slash, such as saves/, has an empty filename, so it is refused even when
    // no such folder exists.
    if (name.empty() || name == "." || name == "..") return "must name a file";
    // With an error code, is_directory answers false for a path that does not exist instead of
    // throwing, so a new save passes.
    std::error_code error;
    if (std::filesystem::is_directory(save, error)) return "must name a file, not a folder";
    return std::nullopt;
}

} // namespace smithyard
