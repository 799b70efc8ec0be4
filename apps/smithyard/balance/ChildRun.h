#pragma once
// ChildRun: a run of this program as a process of its own, as the sweep and payback start them: its
// command line (`smithyard run ...`) built from the run's options, so a child plays exactly what its
// options say, and the last line it printed, which tells what went wrong when it failed.
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/session/RunOptions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace smithyard {

class ChildRun {
public:
    // `program run` and every option that differs from run's own defaults or that a child must be told
    // (the scene, the save, the seed, the minutes, the frame rate, the persona); the overrides in order.
    static std::vector<std::string> arguments(const RunOptions& options, const std::string& program);
    // The job for RunPool: `program` empty means this program; the child's output goes to `output`.
    static RunPool::Job job(const RunOptions& options, const std::string& program,
                            const std::filesystem::path& output);
    // The last line that is not empty, or an empty text.
    static std::string lastLine(const std::filesystem::path& file);
};

} // namespace smithyard
