#pragma once
// RunCommand: `smithyard run`. Loads the shop, opens the save, plays the game headless with a scripted
// player, shows progress, saves, reports. Exits with one of ExitCodes.
#include "apps/smithyard/session/RunOptions.h"

#include <iosfwd>

namespace smithyard {

class RunCommand {
public:
    // Runs with parsed options; output and errors go to the given streams (the terminal in the program).
    static int run(const RunOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace smithyard
