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

std::size_t NavPathCache::setOf(const Key& key) {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint32_t word : key.bits)
        h = (h ^ word) * 0x100000001b3ull;
    return static_cast<std::size_t>(h ^ (h >> 29)) % kSets;
}

NavPathCache::Entry* NavPathCache::set(const Key& key) {
    if (!entries_) entries_ = std::make_unique<Entry[]>(kSets * kWays);
    return &entries_[setOf(key) * kWays];
}

bool NavPathCache::find(Vec3 start, Vec3 end, std::vector<Vec3>& corners) {
    const Key key = keyOf(start, end);
    Entry* ways = set(key);
    for (std::size_t i = 0; i < kWays; ++i) {
        Entry& entry = ways[i];
        if (entry.lastUse == 0 || !(entry.key == key)) continue;
        entry.lastUse = ++clock_;
        corners.assign(entry.corners.begin(), entry.corners.begin() + entry.cornerCount);
        return true;
    }
    return false;
}

void NavPathCache::remember(Vec3 start, Vec3 end, const std::vector<Vec3>& corners) {
    if (corners.size() > kMaxCorners) return;
    const Key key = keyOf(start, end);
    Entry* ways = set(key);
    Entry& oldest = *std::min_element(ways, ways + kWays,
                                      [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    oldest.key = key;
    oldest.lastUse = ++clock_;
    oldest.cornerCount = static_cast<uint32_t>(corners.size());
    std::copy(corners.begin(), corners.end(), oldest.corners.begin());
}

} // namespace engine
