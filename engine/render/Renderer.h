#pragma once
// Renderer: how an object looks, by material name and colour; a front end draws it, tests read it.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <string>

namespace engine {

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer)
public:
    std::string material;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string mesh; // what shape a front end draws: "box", "capsule", ...
    Vec3 scale{1.0f}; // the drawn size on top of the node's, so one shape serves a floor and a crate
    void setMaterial(std::string name) { material = std::move(name); }
    static void reflect(Reflect<Renderer>& r);
};

} // namespace engine
