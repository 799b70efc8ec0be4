/*
 * Moves a broken sword through its repair one call of AnimateMaterial at a time. The counter `i`
 * is the state that decides each call: below 5 it shows one more stage look, at 5 it swaps them
 * all for the finished look, and past that a call changes nothing. Looks, objects and effects that
 * are not set are passed over without holding up the count.
 */
#include "game/workshop/SwordFlash.h"

#include "engine/core/Node.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SwordFlash)

namespace {

constexpr int kStageLooks = 5;   // entries 0..4 of `sw`
constexpr int kFinishedLook = 5; // entry 5 of `sw`

// A look missing from the template is skipped: the repair still counts its stages.
void showLook(const std::vector<engine::Ref<engine::Node>>& looks, int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(looks.size())) return;
    if (const auto& look = looks[static_cast<size_t>(index)]) look->object().setActive(shown);
}

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

void SwordFlash::AnimateMaterial() {
    if (i < kStageLooks) {
        // Earlier stage looks stay on, so they pile up: after the third call entries 0, 1 and 2
        // are all shown.
        showLook(sw, i, true);
        if (p1) p1->play();
        if (p2) p2->play();
        ++i;
        return;
    }
    if (i != kFinishedLook) return; // finished for good
    if (p1) p1->play();
    if (p2) {
        p2->stop();
        p2->play();
    }
    for (int look = 0; look < kStageLooks; ++look)
        showLook(sw, look, false);
    showLook(sw, kFinishedLook, true);
    setShown(s1, false);
    setShown(s2, false);
    // 6 matches neither case above, so a seventh call returns before touching looks or effects.
    i = kFinishedLook + 1;
}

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
