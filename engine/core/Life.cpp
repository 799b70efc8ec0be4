#include "engine/core/Life.h"

namespace engine {

std::vector<uint32_t>& LifeTable::generations() {
    static std::vector<uint32_t> gens;
    return gens;
}

std::vector<uint32_t>& LifeTable::freeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}

LifeId LifeTable::acquire() {
    auto& gens = generations();
    auto& slots = freeSlots();
    if (!slots.empty()) {
        const uint32_t index = slots.back();
        slots.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void LifeTable::release(LifeId id) {
    auto& gens = generations();
    if (!alive(id)) return;
    uint32_t next = gens[id.index] + 1;
    if (next == 0) next = 1; // wrap past the never-alive generation
    gens[id.index] = next;
    freeSlots().push_back(id.index);
}

} // namespace engine
