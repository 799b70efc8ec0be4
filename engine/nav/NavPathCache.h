#pragma once
// NavPathCache: the corner paths a navmesh has found lately, looked up by the exact bits of their start and
// end points. A path on a mesh that never changes depends on nothing but those two points, so a remembered
// path is the very one the query would find again. The same questions come over and over: a character
// standing on one spot of a line is sent to the next spot up each time the line moves.
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavPathCache {
public:
    // Paths with more corners than this are not kept; they are rare and long to find anyway.
    static constexpr std::size_t kMaxCorners = 6;

    // True, with `corners` filled, when the path from `start` to `end` is known.
    bool find(Vec3 start, Vec3 end, std::vector<Vec3>& corners);
    // Remembers a path just found, in place of the least recently used one of its set.
    void remember(Vec3 start, Vec3 end, const std::vector<Vec3>& corners);

private:
    static constexpr std::size_t kSets = 1024;
    static constexpr std::size_t kWays = 4;

    struct Key {
        std::array<uint32_t, 6> bits{};
        // Word by word: the library's comparison of the whole array is a call to memcmp.
        bool operator==(const Key& other) const {
            uint32_t differ = 0;
            for (std::size_t i = 0; i < bits.size(); ++i)
                differ |= bits[i] ^ other.bits[i];
            return differ == 0;
        }
    };
    struct Entry {
        Key key;
        uint32_t cornerCount = 0;
        std::array<Vec3, kMaxCorners> corners;
    };
    // What a lookup reads first, in one cache line per set: a short hash of each way's key, so that only a
    // likely match has its entry fetched, and when each way was last used (0: empty).
    struct alignas(64) Set {
        std::array<uint32_t, kWays> tags{};
        std::array<uint64_t, kWays> lastUse{};
    };
    struct Place {
        Set* set;
        Entry* ways;
        uint32_t tag;
    };

    static Key keyOf(Vec3 start, Vec3 end);
    Place placeOf(const Key& key);

    std::unique_ptr<Set[]> sets_; // made at the first question, since many meshes are never asked
    std::unique_ptr<Entry[]> entries_;
    uint64_t clock_ = 0;
};

} // namespace engine
