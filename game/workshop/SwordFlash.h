#pragma once
// SwordFlash: carried by every broken sword. Its presence sends the sword to an anvil instead of a casting
// machine; each hammer blow calls `ue1` (bound to AnimateMaterial on the template), and six blows take the
// sword from its broken look through five stage looks to the finished one.
#include "engine/core/Reflect.h"
#include "engine/render/ParticleEffect.h"

#include <vector>

namespace game {

class SwordFlash : public engine::Component {
    ENGINE_COMPONENT(SwordFlash)
public:
    engine::SceneEvent ue1;
    std::vector<engine::Ref<engine::Node>> sw; // entries 0..4: stage looks, entry 5: the finished look
    engine::Ref<engine::SceneObject> s1;
    engine::Ref<engine::SceneObject> s2;
    engine::Ref<engine::ParticleEffect> p1;
    engine::Ref<engine::ParticleEffect> p2;
    int i = 0; // stage reached; never reset, so a repaired sword stays finished

    void AnimateMaterial();

    static void reflect(engine::Reflect<SwordFlash>& r);
};

} // namespace game
