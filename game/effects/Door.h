#pragma once
// A door that opens for whatever walks into its trigger and closes as soon as anything walks out. It does
// not count who is still inside: one leaving body closes it.
#include "engine/core/Reflect.h"
#include "engine/render/Animator.h"

namespace game {

class Door : public engine::Component {
    ENGINE_COMPONENT(Door)
public:
    // Its animation is all the door changes: nothing in the game reads whether it stands open.
    static constexpr bool kTriggersOnlyShow = true;
    engine::Ref<engine::Animator> anim;

    void onStart() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;
    // The same reactions for scene and animation events, which may pass no body at all.
    void onTriggerEnter(engine::SceneObject* other);
    void onTriggerExit(engine::SceneObject* other);

    static void reflect(engine::Reflect<Door>& r);

private:
    void setOpen(bool open);
};

} // namespace game
