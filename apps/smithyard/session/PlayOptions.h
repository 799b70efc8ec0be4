#pragma once
// PlayOptions: what `smithyard play` was asked to do, read from the command line.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace smithyard {

struct PlayOptions {
    std::filesystem::path scene;
    std::filesystem::path save;
    int width = 540; // the window, in window coordinates
    int height = 960;
    bool fullscreen = false;
    uint64_t seed = 1;
    long long frames = 0; // 0: until the player quits; N: a scripted session of N frames, one step each
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> reportDir; // summary.json, timeline.csv and chart.svg, as run writes
};

} // namespace smithyard
