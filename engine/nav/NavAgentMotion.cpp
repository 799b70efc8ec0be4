#include "engine/nav/NavAgentMotion.h"

#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Closer than this to its destination an agent is simply put on it, so float residue never leaves it a
// hair away from a point it must stand on exactly.
constexpr float kSnapDistance = 1e-4f;
// Braking aims a little inside the stopping range so the rest point passes the arrival test despite
// rounding in the caller's squared distance.
constexpr float kBrakingMargin = 0.999f;

} // namespace

void NavAgentMotion::warp(Vec3 position) {
    position_ = position;
    destination_ = position;
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    atRest_ = true;
    corners_.clear();
    lengthFromCorner_.clear();
    nextCorner_ = 0;
    forgetCorner();
}

bool NavAgentMotion::warp(const NavMesh& mesh, Vec3 position) {
    const auto onMesh = mesh.nearestPoint(position);
    if (!onMesh) return false;
    warp(*onMesh);
    return true;
}

bool NavAgentMotion::setDestination(const NavMesh& mesh, Vec3 target) {
    if (!mesh.findPath(position_, target, candidate_)) return false;
    followCandidatePath();
    return true;
}

bool NavAgentMotion::setDestinationDirect(Vec3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    candidate_.clear();
    candidate_.push_back(position_);
    candidate_.push_back(target);
    followCandidatePath();
    return true;
}

// A walker keeps its pace when redirected; only one already in range of the new goal stops.
void NavAgentMotion::followCandidatePath() {
    std::swap(corners_, candidate_);
    destination_ = corners_.back();
    measurePath();
    aimAt(0);
    atRest_ = false;
    if (withinStoppingRange(remainingDistance())) comeToRest();
}

float NavAgentMotion::remainingDistance() const {
    if (corners_.empty()) return 0.0f;
    return glm::distance(position_, nextCornerPoint_) + lengthFromNextCorner_;
}

// The distance to the next corner, as remainingDistance() works it out; the step before leaves it behind,
// since it measured the very same difference of the very same points to find the heading.
float NavAgentMotion::distanceToNextCorner() {
    if (!cornerDistanceKnown_) {
        cornerDistance_ = glm::distance(position_, nextCornerPoint_);
        cornerDistanceKnown_ = true;
    }
    return cornerDistance_;
}

void NavAgentMotion::step(float dt) {
    if (moveOn(dt)) measureHeading();
}

bool NavAgentMotion::moveOn(float dt) {
    if (atRest_ || !(dt > 0.0f)) return false;
    const float toCorner = distanceToNextCorner();
    const float remaining = toCorner + lengthFromNextCorner_;
    if (withinStoppingRange(remaining)) {
        comeToRest();
        return false;
    }
    const float left = remaining - brakingTarget();
    const float v = nextSpeed(dt, left);
    if (!(v > 0.0f)) {
        velocity_ = Vec3(0.0f);
        currentSpeed_ = 0.0f;
        return false;
    }
    const float travel = v * dt;
    if (travel >= left) {
        // The braking target is reached within this step: stop on it rather than pass it.
        advance(left, toCorner);
        comeToRest();
        return false;
    }
    // Nearly every step walks straight on towards a corner still ahead, along the heading the step before
    // found: that is the first stretch advance() would walk, done here without its loop.
    const bool straightOn = cornerDirectionKnown_ && toCorner > travel && travel > 0.0f;
    const Vec3 moved = straightOn ? walkStraightOn(travel) : advance(travel, toCorner);
    // Until the heading is measured, the agent keeps to the direction just walked.
    currentSpeed_ = v;
    velocity_ = moved * v;
    return true;
}

Vec3 NavAgentMotion::walkStraightOn(float distance) {
    const Vec3 direction = cornerDirection_;
    position_ += direction * distance;
    forgetCorner();
    return direction;
}

// The heading after a step: towards the next corner, measured afresh from where the agent now stands, unless
// the corner is too close to give one. Both the distance and the direction are kept for the next step.
void NavAgentMotion::measureHeading() {
    const Vec3 ahead = nextCornerPoint_ - position_;
    const float aheadLength = glm::length(ahead);
    cornerDistance_ = aheadLength;
    cornerDistanceKnown_ = true;
    if (!(aheadLength > kSnapDistance)) return;
    cornerDirection_ = ahead / aheadLength;
    cornerDirectionKnown_ = true;
    velocity_ = cornerDirection_ * currentSpeed_;
}

bool NavAgentMotion::withinStoppingRange(float remaining) const {
    if (remaining <= kSnapDistance) return true;
    const float range = std::max(0.0f, stoppingDistance);
    return remaining <= range && distanceSquared(destination_, position_) <= range;
}

// Where along the path braking ends, counted back from the destination: inside both the agent's own range
// (path left <= stopping distance) and the game's (squared distance <= stopping distance).
float NavAgentMotion::brakingTarget() {
    if (stoppingDistance != brakingFor_) {
        const float range = std::max(0.0f, stoppingDistance);
        braking_ = std::min(range, std::sqrt(range)) * kBrakingMargin;
        brakingFor_ = stoppingDistance;
    }
    return braking_;
}

float NavAgentMotion::nextSpeed(float dt, float leftToBrakingTarget) const {
    if (!(speed > 0.0f)) return 0.0f;
    if (!(acceleration > 0.0f)) return speed;
    const float accelerated = std::min(currentSpeed_ + acceleration * dt, speed);
    // The fastest speed from which braking at `acceleration` still halts by the target is the root of
    // `reach`. A square of a float is exact in double, so when it is no more than `reach` the root (rounded
    // or not) is no less than `accelerated`, and the root is not needed: the usual case, walking at speed.
    const float reach = 2.0f * acceleration * leftToBrakingTarget;
    if (static_cast<double>(accelerated) * accelerated <= static_cast<double>(reach)) return accelerated;
    return std::min(accelerated, std::sqrt(reach));
}

// Moves `distance` along the corners without cutting them; returns the direction of the last bit walked.
// `toCorner` is the distance to the next corner, already known. The direction to that corner is known too
// when the step before worked it out as its heading: the very same division of the very same difference,
// so it is taken as it is rather than divided again.
Vec3 NavAgentMotion::advance(float distance, float toCorner) {
    const bool directionKnown = cornerDirectionKnown_;
    forgetCorner();
    // Until a corner ahead gives the direction, it is the one walked so far: worked out only if needed,
    // since nearly every step finds a corner ahead at once.
    bool haveDirection = false;
    Vec3 direction(0.0f);
    const std::size_t last = corners_.size() - 1;
    bool first = true;
    while (distance > 0.0f) {
        const Vec3 along = nextCornerPoint_ - position_;
        const float length = first ? toCorner : glm::length(along);
        if (length > 0.0f) {
            direction = first && directionKnown ? cornerDirection_ : along / length;
            haveDirection = true;
        } else if (!haveDirection) {
            direction = walkedDirection();
            haveDirection = true;
        }
        first = false;
        if (length > distance) {
            position_ += direction * distance;
            return direction;
        }
        position_ = nextCornerPoint_;
        distance -= length;
        if (nextCorner_ == last) break;
        aimAt(nextCorner_ + 1);
    }
    return haveDirection ? direction : walkedDirection();
}

Vec3 NavAgentMotion::walkedDirection() const {
    return velocity_ != Vec3(0.0f) ? glm::normalize(velocity_) : Vec3(0.0f);
}

void NavAgentMotion::comeToRest() {
    if (remainingDistance() <= kSnapDistance || brakingTarget() == 0.0f) {
        position_ = destination_;
        aimAt(corners_.size() - 1);
    }
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    atRest_ = true;
}

// The next corner and the path length from it are kept at hand, since every step reads them.
void NavAgentMotion::aimAt(std::size_t corner) {
    nextCorner_ = corner;
    nextCornerPoint_ = corners_[corner];
    lengthFromNextCorner_ = lengthFromCorner_[corner];
    forgetCorner();
}

// Once the agent or its next corner moves, neither the distance nor the direction to it is known.
void NavAgentMotion::forgetCorner() {
    cornerDistanceKnown_ = false;
    cornerDirectionKnown_ = false;
}

void NavAgentMotion::measurePath() {
    lengthFromCorner_.resize(corners_.size());
    float length = 0.0f;
    for (std::size_t i = corners_.size(); i-- > 0;) {
        if (i + 1 < corners_.size()) length += glm::distance(corners_[i], corners_[i + 1]);
        lengthFromCorner_[i] = length;
    }
}

} // namespace engine
