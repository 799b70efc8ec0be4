// The default shop played by the greedy player at 60 Hz, as `smithyard run` plays it: simulated seconds per
// wall second over an hour, and the speed of each hour of an eight-hour run (the last should keep up with
// the first).
#include "apps/smithyard/Persona.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/util/Log.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

struct Shop {
    Shop() {
        settings.store = &store;
        settings.log = &log;
        scene = engine::ContentLoader(registry).loadSceneFile(
            std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json", settings);
    }
    // Plays `seconds` of game time; returns the wall seconds it took.
    double play(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        const auto frames = static_cast<long>(seconds * 60 + 0.5);
        for (long i = 0; i < frames; ++i) {
            persona->act(*scene);
            scene->step(1.0f / 60);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    engine::ComponentRegistry registry = game::gameRegistry();
    engine::MemoryStore store;
    engine::Log log;
    engine::SceneSettings settings;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<smithyard::Persona> persona = smithyard::Persona::make(smithyard::PersonaKind::Greedy);
};

void BM_GreedyHour(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        Shop shop;
        wall += shop.play(3600);
        simulated += 3600;
    }
    state.counters["simulated_seconds_per_wall_second"] = simulated / wall;
}
BENCHMARK(BM_GreedyHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GreedyEightHours(benchmark::State& state) {
    for (auto _ : state) {
        Shop shop;
        double first = 0, second = 0, last = 0;
        for (int hour = 0; hour < 8; ++hour) {
            const double wall = shop.play(3600);
            if (hour == 0) first = wall;
            if (hour == 1) second = wall;
            last = wall;
        }
        // The shop grows through its first hour (one counter and one clerk to four and three), so the
        // second hour is where a slowdown over time would show against.
        state.counters["first_hour_speed"] = 3600 / first;
        state.counters["second_hour_speed"] = 3600 / second;
        state.counters["last_hour_speed"] = 3600 / last;
        state.counters["last_over_first"] = first / last;
        state.counters["last_over_second"] = second / last;
    }
}
BENCHMARK(BM_GreedyEightHours)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
