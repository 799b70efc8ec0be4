#pragma once
// How one walking character moves: it follows the corners of its path, speeds up to its top speed, brakes
// so that it never overshoots, and comes to rest within its stopping distance of the point it steers to.
// At rest its velocity is exactly zero, so the game's arrival test (squared distance to destination() at
// most stoppingDistance, and a zero velocity) completes for every stopping distance up to 1. Agents do not
// avoid or push each other. No scene dependency; a scene component owns one and steps it every frame.
#include "engine/core/Math.h"
#include "engine/core/PoolAllocator.h"

#include <cstddef>
#include <vector>

namespace engine {

class NavMesh;

class NavAgentMotion {
public:
    float speed = 3.5f;        // top speed, units per second
    float acceleration = 8.0f; // units per second squared, for speeding up and braking; <= 0 means instant
    float stoppingDistance = 0.0f; // rest once the path left is this short

    // Places the agent exactly at `position`, at rest, with no path.
    void warp(Vec3 position);
    // Places the agent at the walkable point nearest `position`; false (and nothing changes) if there is
    // none.
    bool warp(const NavMesh& mesh, Vec3 position);

    // Steers to the reachable walkable point nearest `target` (the end of a partial path when `target`
    // cannot be reached). An agent already within range rests at once. False, and the agent keeps what it
    // was doing, when the mesh has no point near `target` or none near the agent.
    bool setDestination(const NavMesh& mesh, Vec3 target);
    // Without a navmesh the ground is open: steers in a straight line to exactly `target`. False, and the
    // agent keeps what it was doing, for a target that is not finite.
    bool setDestinationDirect(Vec3 target);

    Vec3 destination() const { return destination_; }
    Vec3 position() const { return position_; }
    Vec3 velocity() const { return velocity_; }
    float remainingDistance() const;
    bool hasPath() const { return !corners_.empty(); }
    bool isAtRest() const { return atRest_; }

    void step(float dt);
    // The same step in two halves, for a caller stepping many agents: moveOn() walks, and when it returns
    // true measureHeading() must follow before the agent is asked anything. Measuring takes a root and a
    // division, one waiting on the other; measured for several agents in a row, they overlap.
    bool moveOn(float dt);
    void measureHeading();

private:
    void followCandidatePath();
    bool withinStoppingRange(float remaining) const;
    float brakingTarget();
    float nextSpeed(float dt, float leftToBrakingTarget) const;
    Vec3 advance(float distance, float toCorner);
    Vec3 walkStraightOn(float distance);
    float distanceToNextCorner();
    Vec3 walkedDirection() const;
    void comeToRest();
    void aimAt(std::size_t corner);
    void forgetCorner();
    void measurePath();

    // What a step reads and writes comes first, together; the path itself is read only at its corners.
    Vec3 position_{0.0f};
    Vec3 velocity_{0.0f};
    float currentSpeed_ = 0.0f;
    bool atRest_ = true;
    bool cornerDistanceKnown_ = false;
    bool cornerDirectionKnown_ = false;
    float cornerDistance_ = 0.0f;       // from position_ to the next corner, while cornerDistanceKnown_
    Vec3 cornerDirection_{0.0f};        // the unit step from position_ towards the next corner, while known
    Vec3 nextCornerPoint_{0.0f};        // corners_[nextCorner_], while there is a path
    float lengthFromNextCorner_ = 0.0f; // lengthFromCorner_[nextCorner_], while there is a path
    float brakingFor_ = 0.0f;           // the stopping distance braking_ was worked out for
    float braking_ = 0.0f;
    Vec3 destination_{0.0f};
    std::size_t nextCorner_ = 0;
    // Every customer walks with lists of its own: from the pool, they cost the heap nothing once the
    // shop has seen as many walkers at once.
    PooledVector<Vec3> corners_;
    PooledVector<float> lengthFromCorner_; // path length from each corner to the destination
    PooledVector<Vec3> candidate_;
};

} // namespace engine
