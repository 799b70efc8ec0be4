#pragma once
// SweepRunCheck: whether a run's folder in a sweep holds a finished run of that sweep: its summary (written
// last of the report's files) reads, the run was not stopped and met no fault, and it was played with the
// sweep's inputs (its seed, the content by its hash, the persona, minutes, frame rate and overrides). The
// resume keeps such runs and plays the others again; the merge refuses a shard that lacks one.
#include "apps/smithyard/balance/SweepPlan.h"

#include <filesystem>
#include <optional>
#include <string>

namespace smithyard {

class SweepRunCheck {
public:
    // What is wrong with the run, or nothing when it is finished and belongs to the plan.
    static std::optional<std::string> problem(const std::filesystem::path& dir, const SweepPlan& plan,
                                              const SweepPlan::Variant& variant, uint64_t seed);
    static std::filesystem::path dirOf(const std::filesystem::path& sweep, const std::string& variant,
                                       uint64_t seed);
};

} // namespace smithyard
