#pragma once
// PaybackOptions: what `smithyard payback` was asked to do.
#include "apps/smithyard/session/Override.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace smithyard {

struct PaybackOptions {
    std::filesystem::path scene;
    std::filesystem::path save;
    double minutes = 15;
    int seeds = 10;
    double frameRate = 60;
    Overrides overrides;
    int jobs = 0;
    std::string program; // what plays each run; empty: this program
};

} // namespace smithyard
