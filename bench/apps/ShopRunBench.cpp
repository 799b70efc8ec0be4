// The default shop played by the greedy player at 60 Hz, as `smithyard run` plays it: simulated seconds per
// wall second over an hour, and the speed of each hour of an eight-hour run (the last should keep up with
// the first); the crowded shop, to show the cost per walker; and the heap allocations of a steady shop.
#include "bench/AllocationCounter.h"
#include "bench/apps/BenchShop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_GreedyHour(benchmark::State& state) {
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        BenchShop shop;
        const double cpuBefore = threadSeconds();
        wall += shop.play(3600);
        cpu += threadSeconds() - cpuBefore;
        simulated += 3600;
    }
    state.counters["simulated_seconds_per_wall_second"] = simulated / wall;
    state.counters["cpu_simulated_seconds_per_second"] = simulated / cpu;
}
BENCHMARK(BM_GreedyHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// The speeds are also given on the thread's own clock (`cpu_`): on a machine shared with other work the wall
// clock counts the time others hold the core, the thread's clock only the run's own.
void BM_GreedyEightHours(benchmark::State& state) {
    for (auto _ : state) {
        BenchShop shop;
        double total = 0, slowest = 0, cpuTotal = 0, cpuSlowest = 0;
        for (int hour = 0; hour < 8; ++hour) {
            const double cpuBefore = threadSeconds();
            const double wall = shop.play(3600);
            const double cpu = threadSeconds() - cpuBefore;
            total += wall;
            slowest = std::max(slowest, wall);
            cpuTotal += cpu;
            cpuSlowest = std::max(cpuSlowest, cpu);
            state.counters["hour_" + std::to_string(hour + 1) + "_speed"] = 3600 / wall;
            state.counters["cpu_hour_" + std::to_string(hour + 1) + "_speed"] = 3600 / cpu;
        }
        state.counters["whole_run_speed"] = 8 * 3600 / total;
        state.counters["slowest_hour_speed"] = 3600 / slowest;
        state.counters["cpu_whole_run_speed"] = 8 * 3600 / cpuTotal;
        state.counters["cpu_slowest_hour_speed"] = 3600 / cpuSlowest;
    }
}
BENCHMARK(BM_GreedyEightHours)->Unit(benchmark::kMillisecond)->Iterations(1);

// About 200 walkers against the default shop's 15 or so: the difference in the cost of a frame, shared
// among the extra walkers, is the cost of one walker in a frame. The first ten minutes fill the queues.
// (The game's managers are one of a kind, so the two shops play one after the other.)
void BM_CrowdedShop(benchmark::State& state) {
    constexpr double kFill = 600, kMeasured = 600, kFrames = kMeasured * 60;
    for (auto _ : state) {
        double cpu = 0;
        auto measure = [&](BenchShop::Kind kind, int& walkers) {
            BenchShop shop(kind);
            shop.play(kFill);
            const double cpuBefore = threadSeconds();
            const double wall = shop.play(kMeasured);
            cpu = threadSeconds() - cpuBefore;
            walkers = shop.walkers();
            return wall;
        };
        int crowd = 0, plain = 0;
        const double crowdedWall = measure(BenchShop::Kind::Crowded, crowd);
        const double crowdedCpu = cpu;
        const double plainWall = measure(BenchShop::Kind::Default, plain);
        const double plainCpu = cpu;
        state.counters["walkers"] = crowd;
        state.counters["crowded_speed"] = kMeasured / crowdedWall;
        state.counters["ns_per_walker_per_frame"] =
            (crowdedWall - plainWall) / kFrames / (crowd - plain) * 1e9;
        state.counters["cpu_crowded_speed"] = kMeasured / crowdedCpu;
        state.counters["cpu_ns_per_walker_per_frame"] =
            (crowdedCpu - plainCpu) / kFrames / (crowd - plain) * 1e9;
    }
}
BENCHMARK(BM_CrowdedShop)->Unit(benchmark::kMillisecond)->Iterations(1);

// Once the shop has grown (the first hour), every allocation a simulated second of play makes.
void BM_SteadyShopAllocations(benchmark::State& state) {
    constexpr double kMeasured = 600;
    for (auto _ : state) {
        BenchShop shop;
        shop.play(3600);
        const uint64_t before = AllocationCounter::count();
        shop.play(kMeasured);
        state.counters["allocations_per_simulated_second"] =
            static_cast<double>(AllocationCounter::count() - before) / kMeasured;
    }
}
BENCHMARK(BM_SteadyShopAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
