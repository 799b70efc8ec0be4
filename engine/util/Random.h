#pragma once

// The game's one seeded source of random numbers. It is PCG32 (XSH-RR) with our own range reduction, so the
// same seed gives the same numbers with every compiler and standard library; std::uniform_*_distribution is
// avoided on purpose because its output differs between them.
//
// An integer range excludes its upper bound, a float range includes both bounds.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed);
    void reseed(std::uint64_t seed);

    std::uint32_t nextU32();

    // Uniform in [minInclusive, maxExclusive); an empty or inverted range gives minInclusive.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [min, max] with both bounds reachable; an inverted range works the same way round.
    float range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value01();

    // How 32 random bits become a float in [min, max]: all-zero bits give exactly min, all-one bits exactly
    // max.
    static float mapToRange(std::uint32_t bits, float min, float max);

private:
    std::uint32_t boundedBelow(std::uint32_t bound);

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

} // namespace engine
