/*
 * Computes the particles of playing effects afresh each frame from the scene time, the noted start
 * of each effect and a hash, so no particle is stored or stepped between frames. gather keeps one
 * track per effect, restarts it when the play count changes, and hands each particle's age to
 * addParticle, which appends it to the output if it is alive. The output is not cleared here, so a
 * caller that wants one frame's particles empties it first.
 */
#include "front/render/ParticleBursts.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

namespace front {

namespace {

constexpr float kGravity = 9.0f;

uint64_t keyOf(engine::LifeId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// A fixed pseudo-random number in [0, 1) for particle `i` of an effect, so bursts never flicker.
float noise(uint64_t seed, int i, int channel) {
    // Each channel gives the same particle a separate number: 0 for angle, 1 for spread, 2 for
    // rise, 3 for spin. The low 24 bits fit a float exactly, and dividing by 2^24 keeps the result
    // below 1.
    uint64_t h = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull +
                 static_cast<uint64_t>(channel) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 29;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

struct LookParams {
    std::string_view look;
    int count;
    float life;    // seconds a particle lives
    float speed;   // outward speed
    float rise;    // upward speed
    float gravity; // share of gravity
    float size;
    engine::Vec4 colour;
    bool lasting; // a steady trickle while playing, not one burst
};

const LookParams& paramsOf(std::string_view look) {
    static const LookParams table[] = {
        {"sparks", 18, 0.7f, 3.0f, 3.0f, 1.0f, 1.7f, {1.0f, 0.78f, 0.25f, 1.0f}, false},
        {"coins", 10, 1.0f, 1.8f, 6.0f, 1.0f, 1.9f, {1.0f, 0.82f, 0.2f, 1.0f}, false},
        {"heat", 10, 1.2f, 0.35f, 1.3f, 0.0f, 1.5f, {1.0f, 0.45f, 0.08f, 0.9f}, true},
        {"puff", 12, 0.9f, 1.8f, 1.0f, 0.0f, 1.5f, {0.95f, 0.93f, 0.88f, 0.7f}, false},
    };
    for (const LookParams& p : table)
        if (p.look == look) return p;
    // An unknown look falls back to the last row, the puff, so this index must follow any change
    // to the table.
    return table[3];
}

void addParticle(const LookParams& p, uint64_t seed, int i, float age, engine::Vec3 origin,
                 std::vector<Particle>& out) {
    if (age < 0.0f || age >= p.life) return;
    const float angle = 6.2831853f * noise(seed, i, 0);
    const float spread = 0.5f + 0.5f * noise(seed, i, 1);
    const engine::Vec3 velocity(std::cos(angle) * p.speed * spread,
                                p.rise * (0.6f + 0.6f * noise(seed, i, 2)),
                                std::sin(angle) * p.speed * spread);
    // Position is solved directly from age, not added up frame by frame. A spark with a rise
    // factor of 1 is 3 * 0.5 - 0.5 * 9 * 0.25 = 0.375 above its origin after half a second.
    engine::Vec3 at = origin + velocity * age;
    at.y -= 0.5f * kGravity * p.gravity * age * age;
    at.y = std::max(at.y, 0.05f);
    const float fade = 1.0f - age / p.life;
    const bool grows = p.look == "puff";
    // A puff swells from 0.5 to 1.5 times its size while fading evenly. The others shrink from
    // full size towards 0.4 and keep their full alpha for the first half of their life.
    const float size = p.size * (grows ? 0.5f + age / p.life : 0.4f + 0.6f * fade);
    engine::Vec4 colour = p.colour;
    colour.a *= grows ? fade : std::min(1.0f, fade * 2.0f);
    out.push_back({p.look, at, size, 720.0f * age * (noise(seed, i, 3) - 0.5f), colour});
}

} // namespace

const std::vector<std::string_view>& ParticleBursts::looks() {
    static const std::vector<std::string_view> all = {"sparks", "coins", "heat", "puff"};
    return all;
}

void ParticleBursts::gather(const engine::Scene& scene, std::vector<Particle>& out) {
    ++frame_;
    const double now = scene.time();
    for (const engine::ParticleEffect* effect : scene.findAll<engine::ParticleEffect>()) {
        const uint64_t key = keyOf(effect->lifeId());
        auto [it, isNew] = tracks_.try_emplace(key);
        Track& t = it->second;
        if (isNew) {
            // An effect first seen playing starts now; one that played before the window looked does not.
            t.plays = effect->playCount();
            t.startedAt = effect->isPlaying() ? now : -1e9;
        } else if (effect->playCount() != t.plays) {
            t.plays = effect->playCount();
            t.startedAt = now;
        }
        // Marked before the skip below, so a quiet effect that is still in the scene keeps its
        // track and its next play is noticed as a change.
        t.seenFrame = frame_;
        const LookParams& p = paramsOf(effect->look);
        // A burst runs its course even when the game stops the effect at once; a lasting look only plays.
        if (p.lasting ? !effect->isPlaying() : now - t.startedAt >= p.life) continue;
        const float age = static_cast<float>(now - t.startedAt);
        const engine::Vec3 origin = effect->node().position();
        // The play count is part of the seed, so a repeated burst scatters differently while each
        // single burst stays steady from frame to frame.
        const uint64_t seed = key * 31 + static_cast<uint64_t>(t.plays);
        for (int i = 0; i < p.count; ++i) {
            if (p.lasting) {
                // Each particle starts again when its life is over, staggered over one life.
                const float offset = p.life * static_cast<float>(i) / static_cast<float>(p.count);
                const float cycle = std::fmod(age + offset, p.life);
                // The round changes the seed, so a particle takes a new path in each life. For
                // heat, particle 5 has offset 0.6; at age 1.0 the sum 1.6 gives round 1 and cycle
                // 0.4.
                const int round = static_cast<int>((age + offset) / p.life);
                addParticle(p, seed + static_cast<uint64_t>(round) * 7919, i, cycle, origin, out);
            } else {
                addParticle(p, seed, i, age, origin, out);
            }
        }
    }
    std::erase_if(tracks_, [&](const auto& entry) { return entry.second.seenFrame + 1 < frame_; });
}

} // namespace front
