#include "game/economy/BoxCrate.h"

namespace game {

ENGINE_DEFINE_COMPONENT(BoxCrate)

void BoxCrate::reflect(engine::Reflect<BoxCrate>& r) {
    r.field("Particle", &BoxCrate::Particle).field("willSpawn", &BoxCrate::willSpawn).method("Open", &BoxCrate::Open);
}

void BoxCrate::onCreate() {}
void BoxCrate::onTap() {}
void BoxCrate::Open() {}
void BoxCrate::playParticle(engine::Vec3 at) { (void)at; }

} // namespace game
