/*
 * Binds the four public fields to the names reflection knows them by; setMaterial is not listed.
 */
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Renderer)

void Renderer::reflect(Reflect<Renderer>& r) {
    r.field("material", &Renderer::material)
        .field("color", &Renderer::color)
        .field("mesh", &Renderer::mesh)
        .field("scale", &Renderer::scale);
}

} // namespace engine
