#pragma once
// The box new things arrive in: it pops up, and a tap releases what it holds, runs its action and
// removes it shortly after. Whoever drops a crate sets `willSpawn` and/or `Callback` right after spawning it.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <functional>

namespace game {

class BoxCrate : public engine::Component {
    ENGINE_COMPONENT(BoxCrate)
public:
    engine::Ref<engine::SceneObject> Particle;
    engine::Vec3 ogScale{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::SceneObject> willSpawn;
    std::function<void()> Callback;

    void onCreate() override;
    void onTap() override;

    // Opens the crate (what a tap does); a crate opens once.
    void Open();
    bool opened() const { return opened_; }

    static void reflect(engine::Reflect<BoxCrate>& r);

private:
    void playParticle(engine::Vec3 at);

    bool opened_ = false;
};

} // namespace game
