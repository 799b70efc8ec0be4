/*
 * Issues slots with generation counters and reuses released ones, last released first, under a
 * raised generation that earlier ids no longer match.
 */
#include "engine/core/Life.h"

namespace engine {

LifeId LifeTable::acquire() {
    if (!freeSlots_.empty()) {
        const uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return {index, generations_[index]};
    }
    generations_.push_back(1);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void LifeTable::release(LifeId id) {
    // A repeated release stops here, so a slot cannot enter freeSlots_ twice.
    if (!alive(id)) return;
    uint32_t next = generations_[id.index] + 1;
    if (next == 0) next = 1; // wrap past the never-alive generation
    generations_[id.index] = next;
    freeSlots_.push_back(id.index);
}

} // namespace engine
