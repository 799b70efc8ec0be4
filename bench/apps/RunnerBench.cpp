// Eight simulated hours through the program's own run code, as a designer runs them
// (`smithyard run --minutes 480 --quiet --report DIR` on a fresh save): loading, the greedy player, the
// watching, the save and the report all count. Beside BM_GreedyEightHours, which plays the same shop with
// no runner around it, it shows what the runner adds.
#include "apps/smithyard/cli/RunCommand.h"
#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RunnerEightHours(benchmark::State& state) {
    constexpr double kMinutes = 480;
    const fs::path dir = fs::temp_directory_path() / ("smithyard-runner-bench-" + std::to_string(::getpid()));
    smithyard::RunOptions o;
    o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    o.save = dir / "save.sqlite";
    o.minutes = kMinutes;
    o.reportDir = dir / "report";
    o.quiet = true;
    for (auto _ : state) {
        fs::remove_all(dir); // every run starts a fresh shop
        fs::create_directories(dir);
        std::ostringstream out, err;
        const uint64_t allocationsBefore = AllocationCounter::count();
        const double cpuBefore = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (smithyard::RunCommand::run(o, out, err) != 0) state.SkipWithError(err.str().c_str());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["whole_run_speed"] = kMinutes * 60 / wall;
        // The save waits for the disk: on a busy machine the wall time varies far more than the work.
        state.counters["cpu_speed"] = kMinutes * 60 / (processSeconds() - cpuBefore);
        state.counters["allocations_per_simulated_second"] =
            static_cast<double>(AllocationCounter::count() - allocationsBefore) / (kMinutes * 60);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RunnerEightHours)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
