/*
 * Forks a child and polls it until it ends, a condition holds or a deadline passes. The polling
 * goes through reaped(), which keeps the wait status in status_. Once that is set the pid may
 * belong to another process, so no more signals are sent to it.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(5);

} // namespace

ChildProcess::ChildProcess(const std::function<int()>& body) {
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ != 0) return;
    // A parent that is gone already would never deliver the death signal.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    // _exit skips the exit handlers and stdio buffers copied from the test, which would otherwise
    // run or print twice.
    _exit(body());
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGKILL);
    reaped(0);
}

void ChildProcess::signal(int number) const {
    if (pid_ > 0 && !status_) kill(pid_, number);
}

bool ChildProcess::whileRunningUntil(const std::function<bool()>& condition, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        // The condition is asked once more because the child may have met it just before ending.
        if (reaped(WNOHANG) || std::chrono::steady_clock::now() > end) return condition();
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

std::optional<int> ChildProcess::wait(std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!reaped(WNOHANG)) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid_, SIGKILL);
            reaped(0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return status_;
}

bool ChildProcess::reaped(int options) {
    if (status_) return true;
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t got = 0;
    do
        got = waitpid(pid_, &status, options);
    while (got < 0 && errno == EINTR);
    // With WNOHANG, 0 means still running and leaves status_ empty; an error is stored as -1 so
    // that polling stops.
    if (got == pid_ || got < 0) status_ = got == pid_ ? status : -1;
    return status_.has_value();
}

} // namespace testing_support
