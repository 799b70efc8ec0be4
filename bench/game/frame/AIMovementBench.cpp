// What a walker's arrival watch costs per frame while it waits: one distance test and one velocity read.
#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Animator.h"
#include "game/frame/AIMovement.h"

#include <benchmark/benchmark.h>

namespace {

// Walkers that never get there (their agents cannot move), so every watch tests every frame.
void BM_ArrivalWatchPerFrame(benchmark::State& state) {
    engine::Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& body = scene.createObject("Walker");
        scene.beginBatch();
        auto& agent = body.addComponent<engine::NavAgent>();
        agent.speed = 0;
        auto& movement = body.addComponent<game::AIMovement>();
        movement._agent.reset(&agent);
        movement._animator.reset(&body.addComponent<engine::Animator>());
        scene.endBatch();
        movement.GoTo(engine::Vec3(static_cast<float>(i), 0, 50), engine::kForward, [] {});
    }
    scene.step(1.0f / 60);
    for (auto _ : state)
        scene.step(1.0f / 60);
    state.counters["ns_per_walker"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArrivalWatchPerFrame)->Arg(1000);

} // namespace
