#include "engine/nav/NavWorld.h"

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshCache.h"

#include <algorithm>

namespace engine {

// The agents outlive their navigation only while the scene is taken down; none may call back into it.
NavWorld::~NavWorld() {
    for (NavAgent* agent : agents_)
        agent->leaveNavigation();
}

void NavWorld::build(const std::vector<NavFloor>& floors, const std::vector<NavObstacle>& obstacles,
                     const NavBuildSettings& settings) {
    mesh_ = cacheFolder_.empty() ? NavMesh::build(floors, obstacles, settings)
                                 : NavMeshCache(cacheFolder_).meshFor(floors, obstacles, settings);
}

void NavWorld::add(NavAgent& agent) {
    agent.order_ = ++lastOrder_;
    agent.slot_ = agents_.size();
    agents_.push_back(&agent);
    agent.awake_ = false;
    wake(agent);
}

void NavWorld::remove(NavAgent& agent) {
    NavAgent* last = agents_.back();
    agents_[agent.slot_] = last;
    last->slot_ = agent.slot_;
    agents_.pop_back();
    if (!agent.awake_) return;
    agent.awake_ = false;
    std::erase(awake_, &agent);
    std::erase(wokenWhileStepping_, &agent);
}

void NavWorld::wake(NavAgent& agent) {
    if (agent.awake_) return;
    agent.awake_ = true;
    if (stepping_)
        wokenWhileStepping_.push_back(&agent);
    else
        insertAwake(agent);
}

void NavWorld::insertAwake(NavAgent& agent) {
    const auto later = std::upper_bound(awake_.begin(), awake_.end(), agent.order_,
                                        [](uint64_t order, const NavAgent* a) { return order < a->order_; });
    awake_.insert(later, &agent);
}

// An agent leaves the list when it is disabled or inactive (enabling it wakes it) or when it has come to
// rest on a node without a parent (moving that node wakes it). Stepping one agent moves only its own node,
// so no other agent wakes during the loop; one that did would join after it.
//
// A walker's step ends in a root and then divisions, each waiting on the one before, that the next
// walker's could overlap were it not for everything a tick does in between. Agents whose nodes are
// untouched roots, each told only of its own moves, share nothing, so a run of them walks first, measures
// its headings in one tight row, and places its nodes after. Any other agent waits for the run before it
// and moves on its own, as the order demands.
void NavWorld::step(float dt) {
    stepping_ = true;
    std::size_t kept = 0;
    std::size_t runStart = 0;
    const std::size_t n = awake_.size();
    for (std::size_t i = 0; i < n; ++i) {
        NavAgent* agent = awake_[i];
        // A listed agent is alive (it leaves at its destroy), so its own settled flag tells whether it is
        // enabled on an active object, without a look at the object.
        if (agent->isActiveAndEnabled() && agent->nodeHeldStill()) {
            if (i + 1 - runStart < kMostTogether) continue;
            kept = moveTogether(runStart, i + 1, kept, dt);
        } else {
            kept = moveTogether(runStart, i, kept, dt);
            kept = moveAlone(i, kept, dt);
        }
        runStart = i + 1;
    }
    kept = moveTogether(runStart, n, kept, dt);
    awake_.resize(kept);
    stepping_ = false;
    for (NavAgent* agent : wokenWhileStepping_)
        insertAwake(*agent);
    wokenWhileStepping_.clear();
}

// The agents listed from `begin` to `end`, whose nodes are held still; returns how many are kept awake.
std::size_t NavWorld::moveTogether(std::size_t begin, std::size_t end, std::size_t kept, float dt) {
    NavAgent::Stepped stepped[kMostTogether];
    for (std::size_t i = begin; i < end; ++i)
        stepped[i - begin] = awake_[i]->stepMotion(dt);
    for (std::size_t i = begin; i < end; ++i)
        if (stepped[i - begin] == NavAgent::Stepped::headingLeft) awake_[i]->measureHeading();
    for (std::size_t i = begin; i < end; ++i) {
        NavAgent* agent = awake_[i];
        if (stepped[i - begin] != NavAgent::Stepped::no) agent->placeNode();
        kept = keepOrSleep(*agent, kept);
    }
    return kept;
}

std::size_t NavWorld::moveAlone(std::size_t i, std::size_t kept, float dt) {
    NavAgent* agent = awake_[i];
    if (!agent->isActiveAndEnabled()) {
        agent->awake_ = false;
        return kept;
    }
    agent->tick(dt);
    return keepOrSleep(*agent, kept);
}

// Writes over a place already passed, so the agents still to move are untouched.
std::size_t NavWorld::keepOrSleep(NavAgent& agent, std::size_t kept) {
    if (agent.canSleep()) {
        agent.awake_ = false;
        return kept;
    }
    awake_[kept] = &agent;
    return kept + 1;
}

} // namespace engine
