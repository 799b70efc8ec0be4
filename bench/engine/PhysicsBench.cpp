// The fixed step of a crowd far from the one listened trigger: every body's scale changes each step, as a
// standing customer's does while it bounces, or its position, as a walker's does, so no kept answer can
// be reused as it stands.
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class DoorLog : public Component {
    ENGINE_COMPONENT(DoorLog)
public:
    int entries = 0;
    void onTriggerEnter(SceneObject&) override { ++entries; }
};
ENGINE_DEFINE_COMPONENT(DoorLog)

struct Crowd {
    Scene scene;
    DoorLog* log = nullptr;
    std::vector<Node*> walkers;
};

void makeCrowd(Crowd& crowd, int n) {
    SceneObject& door = crowd.scene.createObject("door");
    door.node().setPosition(Vec3(0, 1, -5));
    door.addComponent<BoxCollider>().setTrigger(true);
    crowd.log = &door.addComponent<DoorLog>();
    for (int i = 0; i < n; ++i) {
        SceneObject& walker = crowd.scene.createObject("walker");
        walker.node().setPosition(Vec3(static_cast<float>(i % 20), 1, 5.0f + static_cast<float>(i / 20)));
        BoxCollider& box = walker.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setCenter(Vec3(0, 0.5f, 0));
        walker.addComponent<Rigidbody>().setKinematic(true);
        crowd.walkers.push_back(&walker.node());
    }
}

constexpr float kStep = 0.02f; // one fixed step a frame

template <class Change> void stepCrowd(benchmark::State& state, Change&& change) {
    Crowd crowd;
    const int n = static_cast<int>(state.range(0));
    makeCrowd(crowd, n);
    crowd.scene.step(kStep);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (Node* node : crowd.walkers)
            change(*node, frame);
        crowd.scene.step(kStep);
    }
    state.counters["ns_per_body"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(crowd.log->entries);
}

void BM_PhysicsBouncingCrowd(benchmark::State& state) {
    stepCrowd(state, [](Node& node, int frame) {
        node.setLocalScale(Vec3(1, 1.0f + 0.01f * static_cast<float>(frame % 16), 1));
    });
}

// Each walker paces to and fro along the floor, a little each step.
void BM_PhysicsWalkingCrowd(benchmark::State& state) {
    stepCrowd(state, [](Node& node, int frame) {
        const float pace = frame % 200 < 100 ? 0.03f : -0.03f;
        node.setLocalPosition(node.localPosition() + Vec3(pace, 0, 0));
    });
}
BENCHMARK(BM_PhysicsBouncingCrowd)->Arg(200);
BENCHMARK(BM_PhysicsWalkingCrowd)->Arg(200);

} // namespace
