#pragma once
// NavNearestCache: the walkable polygon nearest a point of the floor, and the nearest point in it, looked up
// by the exact bits of the point's x and z (the floor is flat: its height is not asked about). On a mesh
// that never changes the answer depends on nothing else, so a remembered one is the very one the search
// would find again. The goals of walks are the same few points over and over: the spots of a line.
#include "engine/core/Math.h"

#include <DetourNavMesh.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class NavNearestCache {
public:
    struct Nearest {
        dtPolyRef polygon = 0;
        Vec3 point{0.0f};
    };

    // The remembered answer for `p`, or null.
    const Nearest* find(Vec3 p) const;
    // Remembers an answer just found, in place of whatever answer shared its slot.
    void remember(Vec3 p, const Nearest& nearest);

private:
    static constexpr std::size_t kSlots = 1024;

    struct Slot {
        std::array<uint32_t, 2> key{};
        bool used = false;
        Nearest nearest;
    };

    static std::array<uint32_t, 2> keyOf(Vec3 p);
    static std::size_t slotOf(const std::array<uint32_t, 2>& key);

    std::unique_ptr<Slot[]> slots_; // made at the first answer, since many meshes are never asked
};

} // namespace engine
