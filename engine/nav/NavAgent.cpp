#include "engine/nav/NavAgent.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

#include <cstring>

namespace engine {

ENGINE_DEFINE_COMPONENT(NavAgent)

namespace {

// Headings closer than this cosine count as the same, and the node is not turned.
constexpr float kSameHeading = 0.99999f;

} // namespace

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
    node_ = &node();
    navigation_ = &world().services().get<NavWorld>();
    navigation_->add(*this);
    node_->setWatcher(this);
    warp(node_->position());
}

void NavAgent::onEnable() {
    wakeUp();
}

void NavAgent::onDestroy() {
    if (!navigation_) return;
    navigation_->remove(*this);
    leaveNavigation();
}

void NavAgent::leaveNavigation() {
    if (node_->watcher() == this) node_->setWatcher(nullptr);
    navigation_ = nullptr;
}

void NavAgent::nodeMoved() {
    if (!awake_) wakeUp();
}

void NavAgent::wakeUp() {
    if (navigation_) navigation_->wake(*this);
}

// Before it is created (or once destroyed) an agent still finds the mesh through the world's services.
const NavMesh* NavAgent::mesh() const {
    return navigation_ ? navigation_->mesh() : world().services().get<NavWorld>().mesh();
}

void NavAgent::warp(Vec3 position) {
    const NavMesh* navMesh = mesh();
    if (!navMesh || !motion_.warp(*navMesh, position)) motion_.warp(position);
    lastWritten_ = motion_.position();
    node().setPosition(lastWritten_);
    wakeUp();
}

// Something else (a spawn, a tween, a parent) moved the node: walk on from where it is now. A node without a
// parent that still holds the very bits last written has not moved; otherwise a node whose placement is the
// one already checked has not moved either.
void NavAgent::adoptNodePosition(const Node& n) {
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
    adoptNodePosition(node());
    applySettings();
    wakeUp();
    const NavMesh* navMesh = mesh();
    return navMesh ? motion_.setDestination(*navMesh, target) : motion_.setDestinationDirect(target);
}

void NavAgent::tick(float dt) {
    adoptNodePosition(*node_);
    const Stepped stepped = stepMotion(dt);
    if (stepped == Stepped::no) return;
    if (stepped == Stepped::headingLeft) measureHeading();
    placeNode();
}

NavAgent::Stepped NavAgent::stepMotion(float dt) {
    if (motion_.isAtRest()) return Stepped::no;
    applySettings();
    return motion_.moveOn(dt) ? Stepped::headingLeft : Stepped::fully;
}

// Puts the node where the motion now is and turns it to face the way it walks.
void NavAgent::placeNode() {
    lastWritten_ = motion_.position();
    Node& n = *node_;
    // Without a parent the world position is the local one, written without working out a conversion, and
    // this agent, awake, need not hear of the move it makes itself.
    if (n.parent())
        n.setPosition(lastWritten_);
    else if (n.watcher() == this)
        n.setLocalPositionFromWatcher(lastWritten_);
    else
        n.setLocalPosition(lastWritten_);
    const Vec3 v = motion_.velocity();
    if (!updateRotation || v.x * v.x + v.z * v.z <= 1e-8f) return;
    if (clearlyKeepsHeading(v)) return;
    // Turned only when the heading changes: along a straight stretch it stays the same.
    const Vec3 heading = glm::normalize(Vec3(v.x, 0.0f, v.z));
    if (glm::dot(heading, lastHeading_) < kSameHeading) {
        lastHeading_ = heading;
        n.setForward(heading);
    }
}

// Whether the float test above would find the heading unchanged, known without its root and division:
// worked out in double, the cosine between the walk and the last heading clears the threshold by twice
// the most that the rounding of the float test can move it (about eight float epsilons, under five parts
// in ten million), so that test would pass too. Anything closer is left to the float test itself.
bool NavAgent::clearlyKeepsHeading(Vec3 v) const {
    const double along = double(v.x) * lastHeading_.x + double(v.z) * lastHeading_.z;
    if (!(along > 0.0)) return false;
    const double lengthSquared = double(v.x) * v.x + double(v.z) * v.z;
    constexpr double kClearCosine = double(kSameHeading) + 1e-6;
    return along * along >= kClearCosine * kClearCosine * lengthSquared;
}

} // namespace engine
