#pragma once
// ChildProcess: a forked copy of the test that can neither outlive the test nor hang it. The child dies
// with the process that forked it (even one killed by a time limit), and the parent kills and reaps it on
// every way out of a test, a failed assertion included. Waits have deadlines that only end a hung test:
// they are generous, and a slow machine simply waits longer.
#include <chrono>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace testing_support {

class ChildProcess {
public:
    static constexpr std::chrono::seconds kDeadline{180};

    // Forks; the child runs the body and exits with what it returns.
    explicit ChildProcess(const std::function<int()>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) const;
    // True once the condition holds; false if the child ended first or the deadline passed.
    bool whileRunningUntil(const std::function<bool()>& condition, std::chrono::seconds deadline = kDeadline);
    // The wait status once the child has ended; none if it was still running at the deadline, in which
    // case it has been killed and reaped.
    std::optional<int> wait(std::chrono::seconds deadline = kDeadline);

private:
    bool reaped(int options);

    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace testing_support
