#include "game/workshop/SwordFlash.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SwordFlash)

void SwordFlash::AnimateMaterial() {}

void SwordFlash::reflect(engine::Reflect<SwordFlash>& r) {
    r.field("ue1", &SwordFlash::ue1)
        .field("sw", &SwordFlash::sw)
        .field("s1", &SwordFlash::s1)
        .field("s2", &SwordFlash::s2)
        .field("p1", &SwordFlash::p1)
        .field("p2", &SwordFlash::p2)
        .method("AnimateMaterial", &SwordFlash::AnimateMaterial);
}

} // namespace game
