#pragma once
// RunCommand: `smithyard run`. Loads the shop, opens the save, plays the game headless with a scripted
// player, shows progress, saves, reports. Exit codes: 0 done, 2 bad arguments (an override that does not
// fit the shop too), 3 content that does not load, 4 a save that cannot be read, 5 a report directory that
// cannot be written, 6 a fault of the game during the run, 129/130/143 stopped by SIGHUP, Ctrl-C or SIGTERM.
#include "apps/smithyard/session/FrameFault.h"
#include "apps/smithyard/session/RunOptions.h"

#include <iosfwd>

namespace smithyard {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 2,
    kExitContent = 3,
    kExitSave = 4,
    kExitReport = 5,
    kExitFault = FrameFault::kExitCode, // 6: a fault of the game ended the run
    kExitWindow = 7, // `play`: no display, no OpenGL 3.3, no font, or the window cannot be made
    kExitStalled = 8,
    kExitHangUp = 129,
    kExitInterrupted = 130,
    kExitTerminated = 143
};

class RunCommand {
public:
    // Runs with parsed options; output and errors go to the given streams (the terminal in the program).
    static int run(const RunOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace smithyard
