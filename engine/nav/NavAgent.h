#pragma once
// NavAgent: a character's navigation agent. It steers its node along a path on the scene's navmesh (or,
// in a scene without one, straight across open ground) and reports the point it really steers to.
#include "engine/core/Math.h"
#include "engine/core/NodeWatcher.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgentMotion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class NavWorld;

class NavAgent : public Component, private NodeWatcher {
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
    void onEnable() override;
    void onDestroy() override;
    void tick(float dt); // moved by the scene's navigation, after the routines and tweens of the frame
    static void reflect(Reflect<NavAgent>& r);

private:
    friend class NavWorld;
    void nodeMoved() override;
    // Nothing to do until something wakes it: at rest, on a node without a parent (whose moves would go
    // untold) that tells this agent of its own.
    bool canSleep() const {
        return motion_.isAtRest() && !node_->parent() &&
               node_->watcher() == static_cast<const NodeWatcher*>(this);
    }
    // Whether the node is where this agent left it, told by the node alone: a node without a parent, that
    // tells this agent of its own moves and still holds the very bits last written. Such an agent's tick
    // reads and writes nothing but itself and its node.
    bool nodeHeldStill() const {
        const Vec3 local = node_->localPosition();
        return !node_->parent() && node_->watcher() == static_cast<const NodeWatcher*>(this) &&
               std::memcmp(&local, &lastWritten_, sizeof(Vec3)) == 0;
    }
    // How far a tick's step went: not at all for an agent at rest, which neither moves nor turns, or with
    // the heading still to measure.
    enum class Stepped : uint8_t { no, fully, headingLeft };
    Stepped stepMotion(float dt);
    void measureHeading() { motion_.measureHeading(); }
    void placeNode();
    void leaveNavigation();
    void wakeUp();
    const NavMesh* mesh() const;
    void adoptNodePosition(const Node& n);
    bool clearlyKeepsHeading(Vec3 velocity) const;
    void applySettings();

    // What a frame's tick reads comes first, next to the motion it steps.
    Node* node_ = nullptr; // set once created
    Vec3 lastWritten_{0.0f};
    Vec3 lastHeading_{0.0f};
    uint64_t checkedStamp_ = 0; // the node's placement stamp when it was last found where the agent left it
    bool awake_ = false;        // on the navigation's list of agents to move this frame
    NavAgentMotion motion_;
    NavWorld* navigation_ = nullptr; // while created and alive
    uint64_t order_ = 0;             // creation order, the order agents move in
    std::size_t slot_ = 0;           // place among the navigation's agents
};

} // namespace engine
