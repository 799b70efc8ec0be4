/*
 * Runs the cycle the stations share: claim, arrival of the item, timed work, hand-back.
 * `isCasting` spans the whole cycle, while `startTimer` covers just the part in which the slider
 * fills.
 */
#include "game/workshop/WorkStation.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/workshop/HoverSlider.h"
#include "game/workshop/NPCAIclerk.h"

namespace game {

namespace {
constexpr float kHandBackDelay = 1.0f;
} // namespace

engine::Ref<engine::Node> WorkStation::GetPosition(NPCAIclerk& clerk) {
    currenClerk.reset(&clerk);
    // Set at the claim, before any item arrives, so Table already passes the station over.
    isCasting = true;
    return StandingPos;
}

void WorkStation::onStart() {
    HoverSlider::spawnUnderHover(scene(), SliderPrefab, mySlider, sliderImg);
}

void WorkStation::receive(engine::SceneObject& item, engine::Node* at) {
    item.node().setParent(at ? at : &node(), true);
    // Local zero is the spot of `at`, or of the station itself when `at` is null.
    scene()
        .tweens()
        .jumpLocal(item.node(), engine::Vec3(0.0f), 3.0f, 1, 0.3f, engine::Ease::InOutSine)
        .onComplete(*this, [this] { startWork(); });
}

void WorkStation::onUpdate() {
    if (!startTimer) {
        HoverSlider::show(mySlider, false);
        return;
    }
    HoverSlider::show(mySlider, true);
    HoverSlider::place(mySlider, scene().mainCamera(), node().position() + sliderOffset());
    currentTime += deltaTime();
    HoverSlider::setFill(sliderImg, currentTime / Timer);
    // Runs again each frame until `startTimer` is cleared, so finishWork has to end the work, as
    // stopAndHandBackLater does.
    if (currentTime >= Timer) finishWork();
}

// The station stays claimed during the delay, because `isCasting` is cleared only in handBack.
void WorkStation::stopAndHandBackLater(engine::Ref<engine::SceneObject> sword) {
    currentTime = 0;
    startTimer = false;
    scene().tweens().delayedCall(*this, kHandBackDelay, [this, sword] { GiveBack(sword.get()); });
}

void WorkStation::handBack(engine::SceneObject* sword, bool repaired) {
    // Cleared before the early returns, so a missing sword or clerk cannot leave the station
    // claimed for good.
    isCasting = false;
    if (!sword) return;
    // The clerk that claimed the station may be gone by now; nobody else is waiting for this sword.
    if (!currenClerk) {
        scene().destroy(*sword);
        return;
    }
    currenClerk->GiveCastedSword(*sword, repaired);
}

} // namespace game
