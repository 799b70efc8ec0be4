/*
 * Taps the first crate that is ready and on the screen, and keeps it in tapped_ until a later call
 * finds it opened and records the event.
 */
#include "apps/smithyard/players/TapperPersona.h"

#include "apps/smithyard/shop/ReadableName.h"
#include "apps/smithyard/shop/ScreenTap.h"
#include "engine/assembly/Scene.h"
#include "game/economy/BoxCrate.h"

namespace smithyard {

void TapperPersona::act(engine::Scene& scene) {
    noticeOpenedCrate(scene);
    if (scene.time() < nextLook_) return;
    nextLook_ = scene.time() + 0.5; // a person glances at the shop twice a second
    tapACrate(scene);
}

void TapperPersona::noticeOpenedCrate(engine::Scene& scene) {
    if (!tapped_ || !tapped_->opened()) return;
    const auto& holds = tapped_->willSpawn;
    events_.push_back(
        {scene.time(), "crate", holds ? "crate: " + ReadableName::words(holds->name()) : "crate", 0});
    tapped_.reset();
}

bool TapperPersona::tapACrate(engine::Scene& scene) {
    scene.findAll(crates_);
    for (game::BoxCrate* crate : crates_) {
        // The margin allows for a scale just short of full: with an ogScale.x of 2, a crate is
        // passed over below 1.98.
        if (crate->opened() || crate->node().localScale().x < 0.99f * crate->ogScale.x) continue; // popping
        if (auto point = ScreenTap::pointOf(scene, crate->object())) {
            ScreenTap::at(scene, *point);
            // A new tap replaces the last one, so a crate that opens only after that gets no
            // event.
            tapped_.reset(crate);
            return true;
        }
    }
    return false;
}

} // namespace smithyard
