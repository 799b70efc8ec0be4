#pragma once
// ExitCodes: what every command of `smithyard` exits with, so a script can tell the failures apart:
// 0 done, 2 bad arguments (an override that does not fit the shop too), 3 content that does not load,
// 4 a save that cannot be read, 5 a report directory that cannot be written, 6 a fault of the game during
// the run, 7 no window or the display lost (play), 8 a stall when asked to fail on one, 129/130/143 stopped
// by SIGHUP, Ctrl-C or SIGTERM.

namespace smithyard {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 2,
    kExitContent = 3,
    kExitSave = 4,
    kExitReport = 5,
    kExitFault = 6,  // a fault of the game ended the run
    kExitWindow = 7, // `play`: no display, no OpenGL 3.3, no font, the window cannot be made, or the X server
                     // went away during play (the session saved first)
    kExitStalled = 8,
    kExitHangUp = 129,
    kExitInterrupted = 130,
    kExitTerminated = 143
};

} // namespace smithyard
