/*
 * Maps the two currency names to their values by case-sensitive comparison, leaving `out`
 * unchanged on refusal.
 */
#include "game/economy/CurrencyType.h"

namespace game {

bool parseEnum(std::string_view name, CurrencyType& out) {
    if (name == "CASH") {
        out = CurrencyType::CASH;
        return true;
    }
    if (name == "TOKENS") {
        out = CurrencyType::TOKENS;
        return true;
    }
    return false;
}

} // namespace game
