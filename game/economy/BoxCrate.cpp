/*
 * Plays a burst and grows the crate from nothing when it is created, then on opening spawns its
 * content, runs the callback and schedules its own removal. The content and callback are read only
 * at opening, so they can be set after the spawn.
 */
#include "game/economy/BoxCrate.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float kAppearSeconds = 0.2f;
constexpr double kParticleLife = 1.0;
constexpr double kRemoveDelay = 0.1;
const engine::Vec3 kOpenEffectLift{0.0f, 2.0f, 0.0f};
} // namespace

ENGINE_DEFINE_COMPONENT(BoxCrate)

void BoxCrate::reflect(engine::Reflect<BoxCrate>& r) {
    r.field("Particle", &BoxCrate::Particle)
        .field("willSpawn", &BoxCrate::willSpawn)
        .method("Open", &BoxCrate::Open);
}

void BoxCrate::onCreate() {
    playParticle(node().position());
    // Read before the scale is zeroed, since the tween needs the crate's full size as its target.
    ogScale = node().localScale();
    node().setLocalScale(engine::Vec3(0.0f));
    scene().tweens().scaleLocal(node(), ogScale, kAppearSeconds, engine::Ease::OutSine);
}

void BoxCrate::onTap() {
    Open();
}

void BoxCrate::Open() {
    // The crate is on its way out for 0.1 s after the tap; a second tap then must not release a second hire.
    if (opened_) return;
    // Set before the spawn and the callback, so opening again from inside either one does nothing.
    opened_ = true;
    const engine::Vec3 here = node().position();
    if (willSpawn) scene().spawn(*willSpawn, here, engine::identityRotation());
    playParticle(here + kOpenEffectLift);
    if (Callback) Callback();
    scene().destroy(object(), kRemoveDelay);
}

void BoxCrate::playParticle(engine::Vec3 at) {
    if (!Particle) return;
    engine::SceneObject& effect = scene().spawn(*Particle, at, engine::identityRotation());
    scene().destroy(effect, kParticleLife);
}

} // namespace game
