#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavAgentMotion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using engine::NavAgentMotion;
using engine::NavMesh;
using engine::NavObstacle;
using engine::Vec3;

namespace {

constexpr float kHalfFloor = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;

// A 60 x 60 shop floor with 20 crates and counters scattered over it, the same every run.
std::vector<NavObstacle> crates() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-kHalfFloor + 4.0f, kHalfFloor - 4.0f);
    std::uniform_real_distribution<float> size(0.5f, 2.0f);
    std::vector<NavObstacle> obstacles;
    for (int i = 0; i < 20; ++i)
        obstacles.push_back({Vec3(where(rng), 0.75f, where(rng)), Vec3(size(rng), 0.75f, size(rng))});
    return obstacles;
}

const engine::NavFloor kFloor{-kHalfFloor, -kHalfFloor, kHalfFloor, kHalfFloor};

std::unique_ptr<NavMesh> crowdedShop() {
    return NavMesh::build({kFloor}, crates());
}

bool arrived(const NavAgentMotion& agent) {
    const Vec3 d = agent.destination() - agent.position();
    const Vec3 v = agent.velocity();
    return glm::dot(d, d) <= agent.stoppingDistance && glm::dot(v, v) == 0.0f;
}

// One frame of 1,000 walkers: each that has arrived is sent somewhere new (a path query), then all step.
void NavAgentsStep1000At60Hz(benchmark::State& state) {
    const auto mesh = crowdedShop();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> anywhere(-kHalfFloor, kHalfFloor);
    const auto randomPoint = [&] { return Vec3(anywhere(rng), 0.0f, anywhere(rng)); };
    const float stoppingDistances[] = {0.0f, 0.25f, 1.0f};

    std::vector<NavAgentMotion> agents(1000);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        agents[i].stoppingDistance = stoppingDistances[i % 3];
        agents[i].warp(*mesh, randomPoint());
        agents[i].setDestination(*mesh, randomPoint());
    }
    // Spread the crowd out along their walks before timing, so arrivals come at their steady rate.
    for (int frame = 0; frame < 600; ++frame)
        for (auto& agent : agents) {
            if (arrived(agent)) agent.setDestination(*mesh, randomPoint());
            agent.step(kFrame);
        }

    long long newDestinations = 0;
    for (auto _ : state) {
        for (auto& agent : agents) {
            if (arrived(agent)) {
                agent.setDestination(*mesh, randomPoint());
                ++newDestinations;
            }
            agent.step(kFrame);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(agents.size()));
    state.counters["pathsPerFrame"] =
        benchmark::Counter(static_cast<double>(newDestinations) / static_cast<double>(state.iterations()));
}
BENCHMARK(NavAgentsStep1000At60Hz)->Unit(benchmark::kMicrosecond);

// One frame of the scene's navigation with 40 walkers on their nodes, as a crowded shop has them: each
// paces between two spots of its own, sent to the other once it has stopped (paths the mesh remembers),
// then the navigation moves them all. Other objects lie between the walkers, as they do in a shop.
void NavWorldStep40Walkers(benchmark::State& state) {
    engine::Scene scene;
    scene.navigation().build({kFloor}, crates());
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> anywhere(-kHalfFloor, kHalfFloor);
    const auto randomPoint = [&] { return Vec3(anywhere(rng), 0.0f, anywhere(rng)); };
    const float stoppingDistances[] = {0.0f, 0.25f, 1.0f};
    struct Walker {
        engine::NavAgent* agent;
        Vec3 spots[2];
        int next = 0;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 40; ++i) {
        for (int filler = 0; filler < 4; ++filler)
            scene.createObject("bystander");
        engine::SceneObject& o = scene.createObject("walker");
        engine::NavAgent& agent = o.addComponent<engine::NavAgent>();
        agent.stoppingDistance = stoppingDistances[i % 3];
        walkers.push_back({&agent, {randomPoint(), randomPoint()}});
        agent.warp(walkers.back().spots[0]);
    }
    engine::NavWorld& navigation = scene.navigation();
    const auto frame = [&] {
        for (Walker& w : walkers)
            if (w.agent->velocity() == Vec3(0.0f)) {
                w.next = 1 - w.next;
                w.agent->setDestination(w.spots[w.next]);
            }
        navigation.step(kFrame);
    };
    for (int i = 0; i < 600; ++i)
        frame();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(walkers.size()));
}
BENCHMARK(NavWorldStep40Walkers)->Unit(benchmark::kMicrosecond);

// The longest walk the floor allows, corner to corner through the crates. Each walk starts a hair from the
// last (the next float up), so the mesh finds every one afresh rather than handing out the one before.
void NavPathAcrossTheFloor(benchmark::State& state) {
    const auto mesh = crowdedShop();
    std::vector<Vec3> corners;
    Vec3 from(-kHalfFloor + 1.0f, 0.0f, -kHalfFloor + 1.0f);
    const Vec3 to(kHalfFloor - 1.0f, 0.0f, kHalfFloor - 1.0f);
    for (auto _ : state) {
        from.x = std::nextafter(from.x, 0.0f);
        benchmark::DoNotOptimize(mesh->findPath(from, to, corners));
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["polygons"] = mesh->polygonCount();
}
BENCHMARK(NavPathAcrossTheFloor)->Unit(benchmark::kMicrosecond);

} // namespace
