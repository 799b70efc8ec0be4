/*
 * A four-way set-associative table: a key's hash picks one of 1024 sets and a 32-bit tag, the tag
 * singles out likely ways, and the full key decides. Finding and remembering draw stamps from one
 * clock, so both count as a use, and the smallest stamp in a set marks the way to be replaced
 * next.
 */
#include "engine/nav/NavPathCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

NavPathCache::Key NavPathCache::keyOf(Vec3 start, Vec3 end) {
    Key key;
    std::memcpy(key.bits.data(), &start, sizeof(Vec3));
    std::memcpy(key.bits.data() + 3, &end, sizeof(Vec3));
    return key;
}

// The set from the low bits of the key's hash, the tag from the high ones.
NavPathCache::Place NavPathCache::placeOf(const Key& key) {
    if (!sets_) {
        sets_ = std::make_unique<Set[]>(kSets);
        entries_ = std::make_unique<Entry[]>(kSets * kWays);
    }
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint32_t word : key.bits)
        h = (h ^ word) * 0x100000001b3ull;
    h ^= h >> 29;
    const std::size_t set = static_cast<std::size_t>(h % kSets);
    // A set's ways lie in a row: set 5 owns entries 20 to 23.
    return {&sets_[set], &entries_[set * kWays], static_cast<uint32_t>(h >> 32)};
}

bool NavPathCache::find(Vec3 start, Vec3 end, std::vector<Vec3>& corners) {
    const Key key = keyOf(start, end);
    const Place place = placeOf(key);
    for (std::size_t i = 0; i < kWays; ++i) {
        // An empty way still has tag 0, which a real tag may equal, so the stamp is tested too.
        if (place.set->lastUse[i] == 0 || place.set->tags[i] != place.tag) continue;
        const Entry& entry = place.ways[i];
        if (!(entry.key == key)) continue;
        place.set->lastUse[i] = ++clock_;
        corners.assign(entry.corners.begin(), entry.corners.begin() + entry.cornerCount);
        return true;
    }
    return false;
}

void NavPathCache::remember(Vec3 start, Vec3 end, const std::vector<Vec3>& corners) {
    if (corners.size() > kMaxCorners) return;
    const Key key = keyOf(start, end);
    const Place place = placeOf(key);
    const auto& lastUse = place.set->lastUse;
    // Stamps of filled ways start at 1 and empty ones have 0, so empty ways fill up before a path
    // is dropped.
    const std::size_t oldest =
        static_cast<std::size_t>(std::min_element(lastUse.begin(), lastUse.end()) - lastUse.begin());
    place.set->tags[oldest] = place.tag;
    place.set->lastUse[oldest] = ++clock_;
    Entry& entry = place.ways[oldest];
    entry.key = key;
    entry.cornerCount = static_cast<uint32_t>(corners.size());
    std::copy(corners.begin(), corners.end(), entry.corners.begin());
}

} // namespace engine
