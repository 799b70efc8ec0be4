#pragma once
// BenchShop: a shop loaded for a benchmark, with a memory store and the greedy player, played frame by
// frame at 60 Hz as `smithyard run` plays it. Besides the default shop there is a crowded one, made from
// the default shop: the floor lengthened so that long queues fit, 48 customers per counter, all four
// counters open and three clerks.
#include "apps/smithyard/players/Persona.h"
#include "apps/smithyard/session/ShopSession.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"

#include <nlohmann/json.hpp>

#include <memory>

class BenchShop {
public:
    enum class Kind { Default, Crowded };
    explicit BenchShop(Kind kind = Kind::Default);

    // Plays `seconds` of game time; returns the wall seconds it took.
    double play(double seconds);
    int walkers() const; // navigation agents on the floor
    engine::Scene& scene() { return *scene_; }

    static constexpr int kCrowdPerCounter = 48;

private:
    static nlohmann::json content(Kind kind);
    void seedCrowd();

    engine::MemoryStore store_;
    std::unique_ptr<smithyard::ShopSession> session_;
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<smithyard::Persona> persona_;
};
