#pragma once
// SweepOptions: what `smithyard sweep` was asked to do: every seed of every variant, each a run of its own.
#include "apps/smithyard/session/Override.h"
#include "apps/smithyard/session/RunOptions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace smithyard {

struct Variant {
    std::string name;
    Overrides overrides; // on top of the sweep's own
};

struct SweepOptions {
    std::filesystem::path scene;
    double minutes = 10.0;
    PersonaKind persona = PersonaKind::Greedy;
    double frameRate = 60.0;
    uint64_t firstSeed = 1, lastSeed = 20;
    int jobs = 0;                  // 0: one per CPU this process was given
    Overrides overrides;           // for every variant
    std::vector<Variant> variants; // none given: one variant, "base"
    int shard = 1, shards = 1;     // --shard K/N runs every N-th run from the K-th
    std::filesystem::path out;
    bool quiet = false;
    bool resume = false;      // keep the finished runs in `out` and play the rest
    bool force = false;       // clear `out` first, whatever it holds
    bool fullReports = false; // each run's report in full, not only what the sweep reads
    std::string program;      // what plays each run; empty: this program
};

struct SweepMergeOptions {
    std::filesystem::path out;
    std::vector<std::filesystem::path> shardDirs;
    bool quiet = false;
};

} // namespace smithyard
