/*
 * Matches names exactly, case included, and leaves `out` untouched when it returns false.
 */
#include "game/cash/VisitPurpose.h"

namespace game {

bool parseEnum(std::string_view name, VisitPurpose& out) {
    if (name == "DEPOSIT")
        out = VisitPurpose::DEPOSIT;
    else if (name == "LOAN")
        out = VisitPurpose::LOAN;
    else
        return false;
    return true;
}

} // namespace game
