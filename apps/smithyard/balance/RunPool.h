#pragma once
// RunPool: runs commands as separate processes, a few at a time, each with its output in a file of its own.
// The sweep and the payback use it to run this same program's `run` on every core.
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
    // The exit code of each job, in the order given; -1 when it could not be started, 128+N on signal N.
    // `progress(done, total)` is called after each job ends.
    static std::vector<int> run(const std::vector<Job>& jobs, int atOnce,
                                const std::function<void(size_t, size_t)>& progress);
    // This program, to run it again.
    static std::string self();
    static int cores();
};

} // namespace smithyard
