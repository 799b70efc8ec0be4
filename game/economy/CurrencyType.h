#pragma once
// The kinds of money an upgrade table can be priced in. Only TOKENS is paid from the coin balance;
// a table priced in CASH can never be bought up. Content may write the name ("TOKENS") or the number.
#include <cstdint>
#include <string_view>

namespace game {

enum class CurrencyType : int32_t { CASH = 0, TOKENS = 1 };

// "CASH" or "TOKENS", exactly; anything else is refused (content loading then names the bad value).
bool parseEnum(std::string_view name, CurrencyType& out);

} // namespace game
