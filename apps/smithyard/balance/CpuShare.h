#pragma once
// CpuShare: how many CPUs this process was given, and who said so: the CPUs in its affinity mask (what
// `taskset` or a batch system's cgroup leaves it), or fewer when Slurm's SLURM_CPUS_PER_TASK says so. A
// sweep starts that many runs at once unless told otherwise, and never more than kMostPerCpu a CPU.
#include <string>

namespace smithyard {

struct CpuShare {
    static constexpr int kMostPerCpu = 4;

    int cpus = 1;
    std::string source; // "the affinity mask", "SLURM_CPUS_PER_TASK"

    static CpuShare ofThisProcess();
    // `slurmCpusPerTask` is the variable's text, or null when it is not set.
    static CpuShare from(int maskCpus, const char* slurmCpusPerTask);

    // The runs to start at once for `--jobs asked` (0: one per CPU), and a word on where that came from:
    // "2 CPUs in the affinity mask", "--jobs 8", "--jobs 10000 capped at 4 per CPU".
    struct Choice {
        int atOnce = 1;
        std::string why;
    };
    Choice jobs(int asked) const;
};

} // namespace smithyard
