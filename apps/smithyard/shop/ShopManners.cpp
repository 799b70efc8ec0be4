#include "apps/smithyard/shop/ShopManners.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "game/economy/BoxCrate.h"

#include <cmath>

namespace smithyard {

void ShopManners::afterStep() {
    // The answers look at what a press met before the panels move anything: an offer bought by this very
    // tap leaves its place to the next row, which the tap never touched.
    answers_.answerTaps();
    panels_.afterStep(scene_);
    answers_.animate();
    markers_.afterStep(scene_);
    bobCrates();
}

// The crate's box rides on a child of its own, so the crate itself (where its clerk comes out, where a
// tap finds it) never moves.
void ShopManners::bobCrates() {
    crates_.clear();
    const double phase = std::fmod(scene_.time(), kBobSeconds) / kBobSeconds;
    const float rise = kBobHeight * 0.5f * (1.0f - static_cast<float>(std::cos(phase * 2 * M_PI)));
    for (game::BoxCrate* crate : scene_.findAll<game::BoxCrate>()) {
        if (crate->opened() || !crate->object().activeInHierarchy()) continue;
        crates_.emplace_back(&crate->object());
        if (engine::Node* box = crate->node().find("Box")) box->setLocalPosition({0.0f, rise, 0.0f});
    }
}

} // namespace smithyard
