/*
 * Turns trigger contacts into the animator's Open flag. The engine's overrides take a reference
 * and forward to the pointer overloads, which events reach by name, and both end in setOpen.
 */
#include "game/effects/Door.h"

#include "engine/core/SceneObject.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Door)

void Door::reflect(engine::Reflect<Door>& r) {
    // The method names are overloaded, so the casts select the pointer versions.
    r.method("onTriggerEnter", static_cast<void (Door::*)(engine::SceneObject*)>(&Door::onTriggerEnter))
        .method("onTriggerExit", static_cast<void (Door::*)(engine::SceneObject*)>(&Door::onTriggerExit));
}

void Door::onStart() {
    anim.reset(object().getComponent<engine::Animator>());
}

void Door::onTriggerEnter(engine::SceneObject& other) {
    onTriggerEnter(&other);
}

void Door::onTriggerExit(engine::SceneObject& other) {
    onTriggerExit(&other);
}

void Door::onTriggerEnter(engine::SceneObject* /*other*/) {
    setOpen(true);
}

void Door::onTriggerExit(engine::SceneObject* /*other*/) {
    setOpen(false);
}

void Door::setOpen(bool open) {
    // Looked up on first use and shared by every door.
    static const int kOpen = engine::Animator::parameterId("Open");
    if (anim) anim->setBool(kOpen, open); // a door without its animation stays as it is
}

} // namespace game
