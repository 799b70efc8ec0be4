#include "game/frame/AIMovement.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"

#include <glm/gtx/norm.hpp>

namespace game {

ENGINE_DEFINE_COMPONENT(AIMovement)

void AIMovement::onCreate() {
    walkID = engine::Animator::parameterId("walk");
}

void AIMovement::GoTo(engine::Vec3 destination, engine::Vec3 lookDir,
                      std::function<void()> OnReachedCallback) {
    if (!_agent) {
        scene().log().write("Agent Not Found");
        return;
    }
    _agent->setDestination(destination);
    if (_animator) _animator->setBool(walkID, true);
    // Earlier walks keep their own watchers: they all judge arrival by the agent's newest destination.
    startRoutine(TrackDistance(lookDir, std::move(OnReachedCallback)));
}

// Asked at every frame's end without waking the arrival watch, which goes on only once the walker stands
// where it was sent; the same tests in the same order as the watch's own.
bool AIMovement::arrived(const void* movement) {
    const auto& self = *static_cast<const AIMovement*>(movement);
    const engine::NavAgent* walker = self._agent.get();
    if (!walker) return false;
    const float squared = glm::length2(walker->destination() - self.node().position());
    return !(squared > walker->getStoppingDistance()) && !(glm::length2(walker->velocity()) != 0.0f);
}

engine::Routine AIMovement::TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback) {
    while (true) {
        co_await engine::endOfFrameWhen(&arrived, this);
        if (!_agent) continue;
        const float squared = glm::length2(_agent->destination() - node().position());
        // The stopping distance is compared with the squared distance on purpose; scenes keep it at most 1.
        if (squared > _agent->getStoppingDistance()) continue;
        if (glm::length2(_agent->velocity()) != 0.0f) continue;
        break;
    }
    if (scene().log().wants("<color=green> Reached </color>"))
        scene().log().write("<color=green> Reached </color>" + object().name());
    node().setForward(lookDir);
    if (_animator) _animator->setBool(walkID, false);
    if (OnReachedCallback) OnReachedCallback();
}

void AIMovement::reflect(engine::Reflect<AIMovement>& r) {
    r.field("_agent", &AIMovement::_agent).field("_animator", &AIMovement::_animator);
}

} // namespace game
