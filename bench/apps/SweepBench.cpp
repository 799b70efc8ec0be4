// A sweep of 100 one-hour greedy runs, each a process of the program: on one core and on every core.
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/balance/SweepCommand.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void BM_HundredHourRuns(benchmark::State& state) {
    // An argument of 0 stands for as many jobs as RunPool::cores() reports, a number known only at
    // run time; a positive one is taken as it is.
    const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0)) : smithyard::RunPool::cores();
    smithyard::SweepOptions o;
    o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    o.program = SMITHYARD_PROGRAM;
    o.minutes = 60;
    o.firstSeed = 1;
    o.lastSeed = 100;
    o.jobs = jobs;
    o.quiet = true;
    o.out = fs::temp_directory_path() / ("smithyard-sweep-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::ostringstream out, err;
        if (smithyard::SweepCommand::run(o, out, err) != 0) state.SkipWithError(err.str().c_str());
    }
    fs::remove_all(o.out);
    state.counters["jobs"] = jobs;
    // The 100 is seeds 1 to 100 at 60 minutes each, so it must change with them: a sweep of 50 s
    // gives 100 / 50 = 2.
    state.counters["simulated_hours_per_second"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The runs work in processes of their own, whose time this thread's CPU clock leaves out, so the
// rate needs real time.
BENCHMARK(BM_HundredHourRuns)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
