#include "apps/smithyard/session/SessionOptions.h"

#include <cstdlib>

namespace smithyard {

std::filesystem::path defaultSavePath() {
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
    const auto name = save.filename();
    if (name.empty() || name == "." || name == "..")
        return "--save \"" + save.string() + "\" must name a file";
    return std::nullopt;
}

} // namespace smithyard
