/*
 * Settles how many runs may go at once. ofThisProcess() gathers the facts from the system, from()
 * reduces them to a count with its source, and jobs() weighs that count against what was asked and
 * words the reason.
 */
#include "apps/smithyard/balance/CpuShare.h"

#include "apps/smithyard/balance/SeedRange.h"

#include <fmt/format.h>

#include <sched.h>

#include <cstdlib>
#include <thread>

namespace smithyard {

CpuShare CpuShare::from(int maskCpus, const char* slurmCpusPerTask) {
    CpuShare share{std::max(1, maskCpus), "in the affinity mask"};
    if (slurmCpusPerTask) {
        const auto slurm = SeedRange::number(slurmCpusPerTask);
        // Slurm's figure can only lower the count: with 8 CPUs in the mask, 2 gives 2 and 16
        // leaves 8.
        if (slurm && *slurm >= 1 && *slurm < static_cast<uint64_t>(share.cpus)) {
            share.cpus = static_cast<int>(*slurm);
            share.source = "from SLURM_CPUS_PER_TASK";
        }
    }
    return share;
}

CpuShare CpuShare::ofThisProcess() {
    int mask = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) mask = CPU_COUNT(&set);
    // Reached when the mask cannot be read; hardware_concurrency() may itself return 0, which
    // from() raises to 1.
    if (mask <= 0) mask = static_cast<int>(std::thread::hardware_concurrency());
    return from(mask, std::getenv("SLURM_CPUS_PER_TASK"));
}

CpuShare::Choice CpuShare::jobs(int asked) const {
    const std::string cpuText = fmt::format("{} CPU{} {}", cpus, cpus == 1 ? "" : "s", source);
    if (asked <= 0) return {cpus, cpuText};
    const long most = static_cast<long>(cpus) * kMostPerCpu;
    if (asked > most)
        return {static_cast<int>(most),
                fmt::format("--jobs {} capped at {} a CPU, {}", asked, kMostPerCpu, cpuText)};
    return {asked, fmt::format("--jobs {}, {}", asked, cpuText)};
}

} // namespace smithyard
