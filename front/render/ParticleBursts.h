#pragma once
// ParticleBursts: a ParticleEffect shown as a small burst at its object each time it is played (sparks,
// coins, puffs), or, for a lasting look such as heat, a steady trickle while it plays. Drawn only: each
// effect's start is kept here by its life id, and the particles follow from the scene time, so a replay looks
// the same.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Scene;
}

namespace front {

struct Particle {
    std::string_view look; // "sparks", "coins", "puff", "heat": which particle mesh
    engine::Vec3 position;
    float size;
    float spin; // degrees about y
    engine::Vec4 colour;
};

class ParticleBursts {
public:
    // Every particle alive this frame.
    void gather(const engine::Scene& scene, std::vector<Particle>& out);
    static const std::vector<std::string_view>& looks();

private:
    struct Track {
        int plays = 0;
        double startedAt = 0.0;
        uint64_t seenFrame = 0;
    };
    std::unordered_map<uint64_t, Track> tracks_;
    uint64_t frame_ = 0;
};

} // namespace front
