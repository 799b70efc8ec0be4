/*
 * Keeps one answer per slot, so a point that lands on a taken slot evicts the older answer, and a
 * lookup must compare the whole key before it answers.
 */
#include "engine/nav/NavNearestCache.h"

#include <cstring>

namespace engine {

std::array<uint32_t, 2> NavNearestCache::keyOf(Vec3 p) {
    std::array<uint32_t, 2> key;
    std::memcpy(&key[0], &p.x, sizeof(float));
    std::memcpy(&key[1], &p.z, sizeof(float));
    return key;
}

std::size_t NavNearestCache::slotOf(const std::array<uint32_t, 2>& key) {
    uint64_t h = (uint64_t(key[0]) << 32 | key[1]) * 0x9e3779b97f4a7c15ull;
    // The shift leaves the top 10 bits, 0 to 1023, one value for each slot.
    return static_cast<std::size_t>(h >> 54) % kSlots;
}

const NavNearestCache::Nearest* NavNearestCache::find(Vec3 p) const {
    if (!slots_) return nullptr;
    const auto key = keyOf(p);
    const Slot& slot = slots_[slotOf(key)];
    return slot.used && slot.key == key ? &slot.nearest : nullptr;
}

void NavNearestCache::remember(Vec3 p, const Nearest& nearest) {
    if (!slots_) slots_ = std::make_unique<Slot[]>(kSlots);
    const auto key = keyOf(p);
    slots_[slotOf(key)] = {key, true, nearest};
}

} // namespace engine
