#pragma once
// NavAgent: a character's navigation agent. It steers its node along a path on the scene's navmesh (or,
// in a scene without one, straight across open ground) and reports the point it really steers to.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgentMotion.h"

#include <cstdint>

namespace engine {

class NavAgent : public Component {
    ENGINE_COMPONENT(NavAgent)
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool updateRotation = true; // turn the node to face where it walks

    bool setDestination(Vec3 target);
    Vec3 destination() const { return motion_.destination(); }
    float remainingDistance() const { return motion_.remainingDistance(); }
    Vec3 velocity() const { return motion_.velocity(); }
    float getStoppingDistance() const { return stoppingDistance; }
    void warp(Vec3 position);

    void onCreate() override;
    void tick(float dt); // moved by the scene's navigation, after the routines and tweens of the frame
    static void reflect(Reflect<NavAgent>& r);

private:
    void adoptNodePosition();
    void applySettings();
    NavAgentMotion motion_;
    Vec3 lastWritten_{0.0f};
    Vec3 lastHeading_{0.0f};
    uint64_t checkedStamp_ = 0; // the node's placement stamp when it was last found where the agent left it
};

} // namespace engine
