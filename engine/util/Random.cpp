#include "engine/util/Random.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The stream of the generator's published reference run, so our output can be checked against it.
constexpr std::uint64_t kStream = 54;
// 24 bits: every value maps to a distinct float in [0, 1] and both ends are hit exactly.
constexpr int kFloatBits = 24;
constexpr float kFloatTop = static_cast<float>((1u << kFloatBits) - 1);

} // namespace

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    increment_ = (kStream << 1u) | 1u;
    nextU32();
    state_ += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

// Rejects the few low values that would make the modulo favour small results.
std::uint32_t Random::boundedBelow(std::uint32_t bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = nextU32();
        if (r >= threshold) return r % bound;
    }
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + boundedBelow(span));
}

float Random::mapToRange(std::uint32_t bits, float min, float max) {
    const float unit = static_cast<float>(bits >> (32 - kFloatBits)) / kFloatTop;
    // lerp is exact at both ends, which a plain min + (max - min) * unit is not.
    return std::lerp(min, max, unit);
}

float Random::range(float min, float max) {
    return mapToRange(nextU32(), min, max);
}

float Random::value01() {
    return range(0.0f, 1.0f);
}

} // namespace engine
