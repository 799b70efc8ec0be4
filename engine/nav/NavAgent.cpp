#include "engine/nav/NavAgent.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

#include <cstring>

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

// Something else (a spawn, a tween, a parent) moved the node: walk on from where it is now. A node without a
// parent that still holds the very bits last written has not moved; otherwise a node whose placement is the
// one already checked has not moved either. So an agent at rest costs only one of those comparisons.
void NavAgent::adoptNodePosition() {
    const Node& n = node();
    const Vec3 local = n.localPosition();
    if (!n.parent() && std::memcmp(&local, &lastWritten_, sizeof(Vec3)) == 0) return;
    const uint64_t stamp = n.placementStamp();
    if (stamp == checkedStamp_) return;
    const Vec3 now = n.position();
    if (distanceSquared(now, lastWritten_) > 1e-10f)
        warp(now);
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
    if (motion_.isAtRest()) return;
    applySettings();
    motion_.step(dt);
    lastWritten_ = motion_.position();
    Node& n = node();
    n.setPosition(lastWritten_);
    const Vec3 v = motion_.velocity();
    if (!updateRotation || v.x * v.x + v.z * v.z <= 1e-8f) return;
    // Turned only when the heading changes: along a straight stretch it stays the same.
    const Vec3 heading = glm::normalize(Vec3(v.x, 0.0f, v.z));
    if (glm::dot(heading, lastHeading_) < 0.99999f) {
        lastHeading_ = heading;
        n.setForward(heading);
    }
}

} // namespace engine
