#include "apps/smithyard/session/RunOptions.h"

#include "apps/smithyard/session/ContentLocator.h"

#include <cstdlib>

namespace smithyard {

std::filesystem::path defaultSavePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "smithyard" / "save.sqlite";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "smithyard" /
           "save.sqlite";
}

std::filesystem::path defaultScenePath() {
    const auto found = ContentLocator::find();
    return found ? found->scene : std::filesystem::path();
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
