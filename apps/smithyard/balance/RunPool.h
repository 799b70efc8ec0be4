#pragma once
// RunPool: runs commands as separate processes, a few at a time, each with its output in a file of its own.
// The sweep and the payback use it to run this same program's `run` on every CPU they were given.
//
// A run never outlives the pool's process: each child asks the kernel for SIGTERM when its parent dies
// (and ends at once if the parent died before it asked), so even a `kill -9` of the sweep ends its runs,
// which then save and report as interrupted. SIGINT, SIGTERM or SIGHUP to the pool's process stops
// starting runs at once and passes the signal on to the runs in flight; a run still going after
// kStopGraceSeconds is killed.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace smithyard {

class RunPool {
public:
    struct Job {
        std::vector<std::string> args; // args[0] is the program
        std::filesystem::path output;  // stdout and stderr go here
    };
    static constexpr int kNotStarted = -2; // the pool was stopped before the job's turn
    static constexpr double kStopGraceSeconds = 0.7;

    struct Outcome {
        // The exit code of each job, in the order given; -1 when it could not be started, 128+N on signal
        // N, kNotStarted when the pool stopped first.
        std::vector<int> codes;
        int stopSignal = 0; // the signal that stopped the pool, or 0
    };
    // Job `i` is made just before it starts (`jobAt(i)`), so a large batch never holds all its jobs, and a
    // job's folder is made only when it runs. `progress(done, total)` is called after each job ends.
    static Outcome run(size_t count, const std::function<Job(size_t)>& jobAt, int atOnce,
                       const std::function<void(size_t, size_t)>& progress);
    static std::vector<int> run(const std::vector<Job>& jobs, int atOnce,
                                const std::function<void(size_t, size_t)>& progress);
    // This program, to run it again.
    static std::string self();
    static int cores();
};

} // namespace smithyard
