// The frame loop's own costs: dispatching per-frame steps, firing timed calls and resuming routines.
#include "bench/AllocationCounter.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Its update is empty, so a frame over many of these costs little but the dispatch itself.
class Idle : public Component {
    ENGINE_COMPONENT(Idle)
public:
    int calls = 0;
    void onUpdate() override {}
    void Tick() { ++calls; }
    // The name registered here is the string that invoke("Tick", ...) passes, so the two must
    // match.
    static void reflect(Reflect<Idle>& r) { r.method("Tick", &Idle::Tick); }
};
ENGINE_DEFINE_COMPONENT(Idle)

void BM_PerFrameDispatch(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        scene.createObject("o").addComponent<Idle>();
    // One step before the timing keeps whatever only the first frame does out of the result.
    scene.step(1.0f / 60);
    for (auto _ : state)
        scene.step(1.0f / 60);
    // Rate and invert together give seconds per component per frame: a step of 50 microseconds
    // over 10000 components gives 5e-9.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PerFrameDispatch)->Arg(10000);

// One timed call scheduled and fired: a batch of calls due in the next frame, then the frame.
void BM_TimedCallScheduleAndFire(benchmark::State& state) {
    Scene scene;
    Idle& idle = scene.createObject("o").addComponent<Idle>();
    constexpr int kBatch = 1000;
    scene.step(0.01f);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            idle.invoke("Tick", 0.005f);
        // Running to 0.01 past the scene's time covers the 0.005 delay, so the whole batch is due.
        // Calling the timed calls directly leaves the rest of a frame out of the measurement.
        scene.timedCalls().run(scene.time() + 0.01);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    benchmark::DoNotOptimize(idle.calls);
}
BENCHMARK(BM_TimedCallScheduleAndFire);

// Never finishes: each resume adds one and suspends again. The counter is held by reference, so it
// must stay alive as long as the routine can be resumed.
Routine forever(long& resumes) {
    for (;;) {
        ++resumes;
        co_await nextFrame();
    }
}

// One routine resumed: many routines each waiting a frame, resumed once per frame.
void BM_RoutineResume(benchmark::State& state) {
    Scene scene;
    Idle& idle = scene.createObject("o").addComponent<Idle>();
    constexpr int kRoutines = 1000;
    long resumes = 0;
    for (int i = 0; i < kRoutines; ++i)
        idle.startRoutine(forever(resumes));
    RoutineScheduler& routines = scene.routines();
    uint64_t frame = 1;
    // This untimed pass comes before the allocation count is read, so allocations from starting
    // the routines and from the first pass are left out.
    routines.resumeFrameWaits(0, frame++);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        routines.resumeFrameWaits(0, frame++);
    state.counters["allocations_per_resume"] = static_cast<double>(AllocationCounter::count() - before) /
                                               (static_cast<double>(state.iterations()) * kRoutines);
    state.SetItemsProcessed(state.iterations() * kRoutines);
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_RoutineResume);

} // namespace
