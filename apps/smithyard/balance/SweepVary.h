#pragma once
// SweepVary: `--vary PATH:Component.field=FROM..TO/STEP` or `--vary PATH:Component.field=a,b,c`: one
// variant per value, each the override `PATH:Component.field=VALUE` (checked against the shop like any
// --set), named by the field and its value ("price-100") so the comparison and the bands show the value.
#include "apps/smithyard/balance/SweepOptions.h"

#include <string>
#include <vector>

namespace smithyard {

class SweepVary {
public:
    static constexpr size_t kMostValues = 1000;
    // Throws OverrideError naming what is wrong.
    static std::vector<Variant> variants(const std::string& text);
    // The values of "FROM..TO/STEP" or "a,b,c" as they are written into each override.
    static std::vector<std::string> values(const std::string& text);
};

} // namespace smithyard
