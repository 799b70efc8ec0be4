#pragma once
// NavWorld: the scene's navmesh and its agents. Once a frame it moves the agents that are awake, in
// creation order. An agent at rest on a node without a parent sleeps, off the frame's list, until it is
// sent somewhere, warped, enabled again or its node is moved.
#include "engine/nav/NavMesh.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class World;
class NavAgent;

class NavWorld {
public:
    // A navmesh built before is read from `cacheFolder` (when given) rather than built again.
    explicit NavWorld(World& world, std::filesystem::path cacheFolder = {})
        : world_(world), cacheFolder_(std::move(cacheFolder)) {}
    ~NavWorld();

    void build(const std::vector<NavFloor>& floors, const std::vector<NavObstacle>& obstacles,
               const NavBuildSettings& settings = {});
    const NavMesh* mesh() const { return mesh_.get(); }

    void add(NavAgent& agent);    // joins awake
    void remove(NavAgent& agent); // as it is destroyed
    void wake(NavAgent& agent);
    void step(float dt);

    std::size_t awakeCount() const { return awake_.size(); }

private:
    static constexpr std::size_t kMostTogether = 8; // agents stepped in one run before their nodes are placed

    void insertAwake(NavAgent& agent);
    std::size_t moveTogether(std::size_t begin, std::size_t end, std::size_t kept, float dt);
    std::size_t moveAlone(std::size_t i, std::size_t kept, float dt);
    std::size_t keepOrSleep(NavAgent& agent, std::size_t kept);

    World& world_;
    std::filesystem::path cacheFolder_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<NavAgent*> agents_; // every live agent, in no particular order
    std::vector<NavAgent*> awake_;  // in creation order
    std::vector<NavAgent*> wokenWhileStepping_;
    uint64_t lastOrder_ = 0;
    bool stepping_ = false;
};

} // namespace engine
