#pragma once
// RunOptions: what `smithyard run` was asked to do, read from the command line: the options of every shop
// session and the run's own (how long, how fast, who plays).
#include "apps/smithyard/session/SessionOptions.h"

#include <optional>
#include <string>

namespace smithyard {

enum class PersonaKind { None, Tapper, Greedy, Payback, Random };

struct RunOptions : SessionOptions {
    double minutes = 10.0;
    double speed = 0.0; // 0: as fast as possible; N: N times real time
    PersonaKind persona = PersonaKind::Greedy;
    double frameRate = 60.0;
    std::optional<std::filesystem::path> replay; // a recorded window session to play instead of a persona
    bool quiet = false;
    bool failOnStall = false;
    std::optional<std::string> buy; // what-if play: buy this offer at once, then only open crates
};

std::string personaName(PersonaKind kind);

} // namespace smithyard
