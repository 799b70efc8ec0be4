#include "apps/smithyard/session/StopSignals.h"

#include <atomic>

namespace smithyard {

namespace {

std::atomic<int> gStopSignal{0};
int gInstalled = 0; // how many StopSignals are alive; only the outermost touches the handlers

extern "C" void onStopSignal(int signal) {
    gStopSignal.store(signal);
}

} // namespace

StopSignals::StopSignals() {
    if (gInstalled++ > 0) return;
    gStopSignal.store(0);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART; // a read of the shop or the save goes on; the frame loop asks
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kCount; ++i)
        sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
    if (--gInstalled > 0) return;
    for (int i = 0; i < kCount; ++i)
        sigaction(kSignals[i], &previous_[i], nullptr);
}

int StopSignals::received() const {
    return gStopSignal.load();
}

} // namespace smithyard
