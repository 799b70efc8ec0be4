#pragma once
// WindowProgram: `smithyard-window`, the program beside `smithyard` that holds the window, the drawing and
// the sound. `smithyard play` becomes it: the same process with the same command line, so its output and
// exit code are play's. That keeps every window and sound library out of the headless commands, which then
// start sooner and hold less memory.
#include <filesystem>
#include <iosfwd>

namespace smithyard {

class WindowProgram {
public:
    static constexpr const char* kFileName = "smithyard-window";

    // Beside the program that is running, wherever it was started from.
    static std::filesystem::path path();
    // Replaces this process by the window program, given the same command line. Returns only when that
    // cannot be done, having said why in one line on `err` naming the file: then with kExitWindow.
    static int handOver(int argc, const char* const* argv, std::ostream& err);
};

} // namespace smithyard
