#pragma once
// Why a teller customer comes to the counter.
#include <cstdint>
#include <string_view>

namespace game {

enum class VisitPurpose : int32_t {
    DEPOSIT = 0, // brings cash, shown as bills in its stack
    LOAN = 1,    // shows no cash
};

// Lets content name the value ("DEPOSIT", "LOAN").
bool parseEnum(std::string_view name, VisitPurpose& out);

} // namespace game
