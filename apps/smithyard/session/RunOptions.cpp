#include "apps/smithyard/session/RunOptions.h"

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

std::filesystem::path defaultScenePath() {
    const std::filesystem::path local = "content/shop.json";
    if (std::filesystem::exists(local)) return local;
#ifdef SMITHYARD_SOURCE_DIR
    return std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
#else
    return local;
#endif
}

std::string personaName(PersonaKind kind) {
    switch (kind) {
    case PersonaKind::None:
        return "none";
    case PersonaKind::Tapper:
        return "tapper";
    case PersonaKind::Payback:
        return "payback";
    case PersonaKind::Greedy:
        break;
    }
    return "greedy";
}

} // namespace smithyard
