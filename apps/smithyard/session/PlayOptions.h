#pragma once
// PlayOptions: what `smithyard play` was asked to do, read from the command line: the options of every shop
// session and the window's own.
#include "apps/smithyard/session/SessionOptions.h"

#include <optional>

namespace smithyard {

struct PlayOptions : SessionOptions {
    int width = 540; // the window, in window coordinates
    int height = 960;
    bool fullscreen = false;
    long long frames = 0; // 0: until the player quits; N: a scripted session of N frames, one step each
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> record;
};

} // namespace smithyard
