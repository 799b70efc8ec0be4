/*
 * Starts jobs with fork and exec, keeps up to a given number of them going, and polls for ended
 * children and for a stop signal. run() maps each process id to its job's index, so the codes land
 * in job order however the processes end. When a signal is seen, stopAll() takes over that map and
 * the codes and winds the batch down. Both wait for any child of this process, so a child started
 * elsewhere in it would be reaped here and its status dropped.
 */
#include "apps/smithyard/balance/RunPool.h"

#include "apps/smithyard/balance/CpuShare.h"
#include "apps/smithyard/session/StopSignals.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <map>

namespace smithyard {

namespace {

using Clock = std::chrono::steady_clock;
// The waits do not block, so this is about how long an ended child or a signal goes unnoticed.
constexpr auto kPollPause = std::chrono::milliseconds(5);

// Everything the child needs is made before the fork: between fork and exec only async-signal-safe calls.
pid_t start(const RunPool::Job& job) {
    std::vector<char*> argv;
    for (const std::string& a : job.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string output = job.output.string();
    // Taken before the fork, so that the child has something to compare getppid() with.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid; // the parent, or -1
    // Asked first, then checked: a parent that died before the request was made is not there any more.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0 ||
        dup2(in, STDIN_FILENO) < 0)
        _exit(127);
    // If the parent had a standard stream closed, open() may have returned that very number, and
    // closing it would undo the redirection.
    if (out > STDERR_FILENO) close(out);
    if (in > STDERR_FILENO) close(in);
    // Returns only on failure. The child then ends with 127, and _exit leaves alone the exit
    // handlers and stream buffers it copied from the parent.
    execv(argv[0], argv.data());
    _exit(127);
}

// A run ended by SIGKILL (9) gives 137, one ended by SIGTERM (15) gives 143.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The runs in flight get the signal that stopped the pool; those still going after the grace are killed.
void stopAll(std::map<pid_t, size_t>& running, std::vector<int>& codes, int signal) {
    // SIGHUP goes on to the runs as SIGTERM.
    const int passOn = signal == SIGINT ? SIGINT : SIGTERM;
    for (const auto& [pid, index] : running)
        kill(pid, passOn);
    const auto deadline = Clock::now() + std::chrono::duration<double>(RunPool::kStopGraceSeconds);
    bool killed = false;
    while (!running.empty()) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            if (auto it = running.find(ended); it != running.end()) {
                codes[it->second] = exitCodeOf(status);
                running.erase(it);
            }
            continue;
        }
        if (ended < 0 && errno != EINTR) break;
        // The kill is sent once; the loop then goes on, to reap the killed runs and record their
        // codes.
        if (!killed && Clock::now() >= deadline) {
            for (const auto& [pid, index] : running)
                kill(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(kPollPause);
    }
}

} // namespace

RunPool::Outcome RunPool::run(size_t count, const std::function<Job(size_t)>& jobAt, int atOnce,
                              const std::function<void(size_t, size_t)>& progress) {
    StopSignals signals; // the program's own when it has them; a signal is seen between polls
    Outcome outcome;
    outcome.codes.assign(count, kNotStarted);
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    const auto ended = [&](size_t index, int code) {
        outcome.codes[index] = code;
        ++done;
        if (progress) progress(done, count);
    };
    while (done < count) {
        // Looked at before the starting loop, so no job starts once the signal has been seen.
        if ((outcome.stopSignal = signals.received()) != 0) {
            stopAll(running, outcome.codes, outcome.stopSignal);
            return outcome;
        }
        // Without the lower bound of 1, an atOnce of 0 would start nothing and the outer loop
        // would never end.
        while (next < count && static_cast<int>(running.size()) < std::max(1, atOnce)) {
            const pid_t pid = start(jobAt(next));
            // A failed fork counts as ended, or done would never reach count.
            if (pid < 0)
                ended(next, -1);
            else
                running[pid] = next;
            ++next;
        }
        // Every started job is either running or done, so with none running all have been tried
        // and done, and the outer loop ends.
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid == 0 || (pid < 0 && errno == EINTR)) {
            std::this_thread::sleep_for(kPollPause);
            continue;
        }
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue; // not one of ours
        const size_t index = it->second;
        running.erase(it);
        ended(index, exitCodeOf(status));
    }
    return outcome;
}

std::vector<int> RunPool::run(const std::vector<Job>& jobs, int atOnce,
                              const std::function<void(size_t, size_t)>& progress) {
    auto outcome = run(
        jobs.size(), [&jobs](size_t i) { return jobs[i]; }, atOnce, progress);
    // Callers of this form get no stopSignal, so a job that never started is given the signal's
    // exit code, or -1, in place of kNotStarted.
    for (int& code : outcome.codes)
        if (code == kNotStarted) code = outcome.stopSignal ? StopSignals::exitCode(outcome.stopSignal) : -1;
    return outcome.codes;
}

std::string RunPool::self() {
    std::error_code ec;
    // Linux's link to the running binary, which holds whatever name or working directory the
    // program was started with.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("smithyard") : path.string();
}

int RunPool::cores() {
    return CpuShare::ofThisProcess().cpus;
}

} // namespace smithyard
