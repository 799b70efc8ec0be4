#pragma once
// MeshData: a triangle list on the CPU, as the mesh builders make it and the GPU cache uploads it.
// A vertex carries a paint: its own colour, and how much of the object's colour replaces it (1 = all),
// so one mesh shows a customer's cloth in the object's colour and the face in skin colour.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace front {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    engine::Vec4 paint; // rgb: own colour; a: share of the object's colour, below 0 a glow of its own
    float moves = 0.0f; // how far a part follows the object's part motion (a door leaf: -1 or 1)
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle, counter-clockwise seen from outside
};

} // namespace front
