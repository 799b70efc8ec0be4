/*
 * Offers the start flag and the look as named fields, and playing and stopping as methods called
 * by name.
 */
#include "engine/render/ParticleEffect.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleEffect)

void ParticleEffect::reflect(Reflect<ParticleEffect>& r) {
    r.field("playOnCreate", &ParticleEffect::playOnCreate)
        .field("look", &ParticleEffect::look)
        .method("Play", &ParticleEffect::play)
        .method("Stop", &ParticleEffect::stop);
}

} // namespace engine
