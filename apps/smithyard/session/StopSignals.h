#pragma once
// StopSignals: Ctrl-C, SIGTERM and SIGHUP ask the game to stop at the end of the frame, save and report,
// rather than kill it where it stands. The first one made installs the handlers and the last one gone
// restores what was there before, so the program can install them before it does anything else and a run
// inside it still sees a signal that came while the shop was loading.
#include <csignal>

namespace smithyard {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    int received() const;
    // What the program exits with when stopped by that signal: 128 plus its number, as a shell reports it.
    static int exitCode(int signal) { return 128 + signal; }

private:
    static constexpr int kCount = 3;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous_[kCount] {};
};

} // namespace smithyard
