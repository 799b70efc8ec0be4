#pragma once
// PaybackOptions: what `smithyard payback` was asked to do.
#include "apps/smithyard/session/Override.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace smithyard {

struct PaybackOptions {
    std::filesystem::path scene;
    std::filesystem::path save;
    std::optional<double>
        minutesIn; // instead of a save: the greedy player's from a fresh shop, to this minute
    double minutes = 15;
    uint64_t firstSeed = 1;
    int seeds = 10; // how many, from firstSeed
    double frameRate = 60;
    Overrides overrides;
    int jobs = 0;
    std::string program; // what plays each run; empty: this program
};

} // namespace smithyard
