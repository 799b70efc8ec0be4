#include "engine/nav/NavWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"

#include <algorithm>

namespace engine {

NavWorld::~NavWorld() = default;

void NavWorld::build(const std::vector<NavFloor>& floors, const std::vector<NavObstacle>& obstacles,
                     const NavBuildSettings& settings) {
    mesh_ = NavMesh::build(floors, obstacles, settings);
}

void NavWorld::add(NavAgent& agent) {
    agents_.emplace_back(agent);
}

void NavWorld::step(float dt) {
    bool anyGone = false;
    for (size_t i = 0, n = agents_.size(); i < n; ++i) {
        NavAgent* agent = agents_[i].get();
        if (!agent) {
            anyGone = true;
            continue;
        }
        // The reference has just found the agent alive; the rest of isActiveAndEnabled, read in place.
        if (agent->enabled() && agent->object().activeInHierarchy()) agent->tick(dt);
    }
    if (anyGone) std::erase_if(agents_, [](const Ref<NavAgent>& a) { return !a.exists(); });
}

} // namespace engine
