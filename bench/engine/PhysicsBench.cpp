// The fixed step of a crowd far from the one listened trigger: every body's scale changes each step, as a
// standing customer's does while it bounces, so no kept answer can be reused.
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

void BM_PhysicsBouncingCrowd(benchmark::State& state) {
    Scene scene;
    SceneObject& door = scene.createObject("door");
    door.node().setPosition(Vec3(0, 1, -5));
    door.addComponent<BoxCollider>().isTrigger = true;
    DoorLog& log = door.addComponent<DoorLog>();
    const int n = static_cast<int>(state.range(0));
    std::vector<Node*> crowd;
    for (int i = 0; i < n; ++i) {
        SceneObject& walker = scene.createObject("walker");
        walker.node().setPosition(Vec3(static_cast<float>(i % 20), 1, 5.0f + static_cast<float>(i / 20)));
        BoxCollider& box = walker.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.setCenter(Vec3(0, 0.5f, 0));
        walker.addComponent<Rigidbody>().setKinematic(true);
        crowd.push_back(&walker.node());
    }
    constexpr float kStep = 0.02f; // one fixed step a frame
    scene.step(kStep);
    int frame = 0;
    for (auto _ : state) {
        const float y = 1.0f + 0.01f * static_cast<float>(++frame % 16);
        for (Node* node : crowd)
            node->setLocalScale(Vec3(1, y, 1));
        scene.step(kStep);
    }
    state.counters["ns_per_body"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(log.entries);
}
BENCHMARK(BM_PhysicsBouncingCrowd)->Arg(200);

} // namespace
