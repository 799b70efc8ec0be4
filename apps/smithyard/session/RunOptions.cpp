/*
 * Maps each persona kind to its lowercase name; Greedy, like a value outside the enum, leaves the
 * switch for the final return.
 */
#include "apps/smithyard/session/RunOptions.h"

namespace smithyard {

std::string personaName(PersonaKind kind) {
    switch (kind) {
    case PersonaKind::None:
        return "none";
    case PersonaKind::Tapper:
        return "tapper";
    case PersonaKind::Payback:
        return "payback";
    case PersonaKind::Random:
        return "random";
    case PersonaKind::Greedy:
        break;
    }
    return "greedy";
}

} // namespace smithyard
