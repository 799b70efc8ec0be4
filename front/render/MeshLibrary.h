#pragma once
// MeshLibrary: the shapes the renderers name, built in code from simple solids. Sizes are in world units
// with the object standing on its origin, facing +z. An unknown name gets the placeholder, never nothing.
#include "front/render/MeshData.h"

#include <string>
#include <string_view>
#include <vector>

namespace front {

struct MeshShape {
    MeshData mesh;
    engine::Vec2 shadow{0.0f}; // half size of its blob shadow on the floor (x, z); zero casts none
};

class MeshLibrary {
public:
    static bool has(std::string_view name);
    static MeshShape build(std::string_view name); // the placeholder for a name it does not know
    static const std::vector<std::string>& names();
    // Shapes of effects, not named by content.
    static MeshShape shadowDisc();
    static MeshShape particle(std::string_view look);
};

} // namespace front
