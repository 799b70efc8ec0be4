#pragma once
// MaterialLook: how a material name shines: metals catch the key light, molten metal glows, a potion's
// material gives its colour. Names it does not know look like matte paint in the object's colour.
#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace front {

struct MaterialLook {
    float specular = 0.08f;
    float shininess = 12.0f;
    float glow = 0.0f;                  // share of the colour shown without light
    std::optional<engine::Vec3> colour; // replaces the object's colour

    static MaterialLook of(std::string_view material);
};

} // namespace front
