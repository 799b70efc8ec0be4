#include "engine/nav/NavAgent.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(NavAgent)

void NavAgent::reflect(Reflect<NavAgent>& r) {
    r.field("speed", &NavAgent::speed)
        .bounded(NumberBounds::positive())
        .field("acceleration", &NavAgent::acceleration)
        .bounded(NumberBounds::notNegative())
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .bounded(NumberBounds::notNegative())
        .field("updateRotation", &NavAgent::updateRotation);
}

void NavAgent::applySettings() {
    motion_.speed = speed;
    motion_.acceleration = acceleration;
    motion_.stoppingDistance = stoppingDistance;
}

void NavAgent::onCreate() {
    world().services().get<NavWorld>().add(*this);
    warp(node().position());
}

void NavAgent::warp(Vec3 position) {
    const NavMesh* mesh = world().services().get<NavWorld>().mesh();
    if (!mesh || !motion_.warp(*mesh, position)) motion_.warp(position);
    lastWritten_ = motion_.position();
    node().setPosition(lastWritten_);
}

// Something else (a spawn, a tween, a parent) moved the node: walk on from where it is now. A node whose
// placement is the one already checked has not moved, so an agent at rest costs only that comparison.
void NavAgent::adoptNodePosition() {
    const uint64_t stamp = node().placementStamp();
    if (stamp == checkedStamp_) return;
    if (distanceSquared(node().position(), lastWritten_) > 1e-10f)
        warp(node().position());
    else
        checkedStamp_ = stamp;
}

bool NavAgent::setDestination(Vec3 target) {
    adoptNodePosition();
    applySettings();
    const NavMesh* mesh = world().services().get<NavWorld>().mesh();
    return mesh ? motion_.setDestination(*mesh, target) : motion_.setDestinationDirect(target);
}

void NavAgent::tick(float dt) {
    adoptNodePosition();
    applySettings();
    if (motion_.isAtRest()) return;
    motion_.step(dt);
    lastWritten_ = motion_.position();
    node().setPosition(lastWritten_);
    const Vec3 v = motion_.velocity();
    if (!updateRotation || v.x * v.x + v.z * v.z <= 1e-8f) return;
    // Turned only when the heading changes: along a straight stretch it stays the same.
    const Vec3 heading = glm::normalize(Vec3(v.x, 0.0f, v.z));
    if (glm::dot(heading, lastHeading_) < 0.99999f) {
        lastHeading_ = heading;
        node().setForward(heading);
    }
}

} // namespace engine
