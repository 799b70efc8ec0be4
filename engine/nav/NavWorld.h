#pragma once
// NavWorld: the scene's navmesh and its agents, moved once a frame in creation order.
#include "engine/core/Ref.h"
#include "engine/nav/NavMesh.h"

#include <memory>
#include <vector>

namespace engine {

class World;
class NavAgent;

class NavWorld {
public:
    explicit NavWorld(World& world) : world_(world) {}
    ~NavWorld();

    void build(const std::vector<NavFloor>& floors, const std::vector<NavObstacle>& obstacles,
               const NavBuildSettings& settings = {});
    const NavMesh* mesh() const { return mesh_.get(); }

    void add(NavAgent& agent);
    void step(float dt);

private:
    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<Ref<NavAgent>> agents_;
};

} // namespace engine
