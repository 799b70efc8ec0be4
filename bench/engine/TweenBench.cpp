// The tweens' cost per frame: a crowd of standing customers, each bouncing up and back down without pause,
// some of them carrying an item that glides into their hand, the way a busy shop floor looks. Customers
// arrive at different times, so their bounces are out of step: ups and downs run interleaved.
#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr long kBounceFrames = 24; // up and down, 0.2 s each

struct Bouncer {
    Node* node;
    long firstFrame; // when this customer first bounces
    TweenHandle up;
    TweenHandle down;
};

// Every bouncer not in the middle of a bounce starts the next one: up for 0.2 s, then back down.
void keepBouncing(Tweens& tweens, std::vector<Bouncer>& bouncers, long frame) {
    for (Bouncer& b : bouncers) {
        if (frame < b.firstFrame || b.up.active() || b.down.active()) continue;
        b.up = tweens.scaleY(*b.node, 1.1f, 0.2f).onComplete([&tweens, &b] {
            b.down = tweens.scaleLocal(*b.node, Vec3(1.0f), 0.2f);
        });
    }
}

void BM_TweensBouncingCrowd(benchmark::State& state) {
    Scene scene;
    Tweens& tweens = scene.tweens();
    const int n = static_cast<int>(state.range(0));
    std::vector<Bouncer> bouncers;
    bouncers.reserve(static_cast<size_t>(n));
    // Spread over a bounce by a step that is prime to its length, so neighbours are out of step too.
    for (int i = 0; i < n; ++i)
        bouncers.push_back({&scene.createObject("customer").node(), i * 7L % kBounceFrames, {}, {}});
    std::vector<Node*> items;
    for (int i = 0; i < 8; ++i)
        items.push_back(&scene.createObject("item").node());
    long frames = 0;
    for (auto _ : state) {
        keepBouncing(tweens, bouncers, frames);
        // Every eighth frame one customer takes an item that slides into the hand.
        if (frames % 8 == 0) {
            Node& item = *items[static_cast<size_t>(frames / 8 % 8)];
            item.setLocalPosition(Vec3(0.0f));
            tweens.moveLocal(item, Vec3(0.0f, 1.0f, 0.0f), 0.3f, Ease::InOutSine);
        }
        // A whole frame, so the clock the tweens start by moves on as it does in play: a tween made
        // against a clock that stands still would end on its first frame.
        scene.step(static_cast<float>(kFrame));
        ++frames;
    }
    state.counters["ns_per_tween_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensBouncingCrowd)->Arg(200);

} // namespace
