/*
 * Maps a material name to shading values by starting from the defaults and changing only what the
 * first matching branch sets. Names match exactly or by prefix.
 */
#include "front/render/MaterialLook.h"

namespace front {

namespace {
// substr stops at the end of a short name, so "pot" simply fails to match "potion".
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
} // namespace

MaterialLook MaterialLook::of(std::string_view m) {
    MaterialLook look;
    if (m == "steel" || m == "iron" || m == "cast-iron" || startsWith(m, "stage")) {
        look.specular = 0.55f;
        look.shininess = 40.0f;
    } else if (m == "molten") {
        look.glow = 0.9f;
    } else if (startsWith(m, "potion")) {
        look.specular = 0.7f;
        look.shininess = 60.0f;
        look.glow = 0.25f;
        // Other potions keep the object's colour.
        if (m == "potion-red") look.colour = engine::Vec3(0.9f, 0.15f, 0.2f);
        if (m == "potion-blue") look.colour = engine::Vec3(0.2f, 0.4f, 0.95f);
        if (m == "potion-green") look.colour = engine::Vec3(0.25f, 0.85f, 0.3f);
    } else if (m == "cash" || m == "soon" || m == "open") {
        look.specular = 0.2f;
        look.glow = 0.15f;
    } else if (m == "ghost") {
        look.glow = 0.35f;
    }
    return look;
}

} // namespace front
