#pragma once
// Walks a character by its navigation agent with the walk animation on, and reports arrival once the
// character has stopped at the agent's destination.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Animator.h"

#include <functional>

namespace game {

class AIMovement : public engine::Component {
    ENGINE_COMPONENT(AIMovement)
public:
    engine::Ref<engine::NavAgent> _agent;
    engine::Ref<engine::Animator> _animator;
    int walkID = 0; // id of the "walk" parameter, taken at creation

    // Returns at once; OnReachedCallback (may be empty) runs on arrival, after the facing is set.
    void GoTo(engine::Vec3 destination, engine::Vec3 lookDir, std::function<void()> OnReachedCallback);
    engine::Routine TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback);
    static bool arrived(const void* movement); // what TrackDistance waits for, asked without resuming it

    void onCreate() override;
    static void reflect(engine::Reflect<AIMovement>& r);
};

} // namespace game
