#pragma once
// The walkable surface of the shop: a Recast/Detour navigation mesh built from flat floor rectangles at
// y = 0 with obstacle boxes carved out, and the two questions agents ask of it: "where is the nearest
// walkable point?" and "which corners lead from here to there?".
#include "engine/core/Math.h"
#include "engine/core/PoolAllocator.h"
#include "engine/nav/NavNearestCache.h"
#include "engine/nav/NavPathCache.h"

#include <DetourNavMesh.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// One walkable rectangle of floor at height y = 0.
struct NavFloor {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

// An axis-aligned box that agents walk around. Boxes wholly above an agent's head or below the floor are
// left out, since nobody can bump into them.
struct NavObstacle {
    Vec3 centre{0.0f};
    Vec3 halfExtents{0.0f};
};

struct NavBuildSettings {
    float agentRadius = 0.3f;  // clearance kept from obstacles and floor edges
    float agentHeight = 2.0f;  // obstacles whose bottom is at or above this height do not block
    float cellSize = 0.15f;    // horizontal voxel size; smaller is more exact and slower to build
    float cellHeight = 0.1f;   // vertical voxel size
    float maxEdgeError = 1.3f; // how far (in cells) a mesh edge may stray from the voxel outline
};

class NavMesh {
public:
    // Throws std::runtime_error naming the bad input or the failed build stage.
    static std::unique_ptr<NavMesh> build(const std::vector<NavFloor>& floors,
                                          const std::vector<NavObstacle>& obstacles,
                                          const NavBuildSettings& settings = {});
    // The build's result as Detour packs it, for keeping: `fromData` makes the very same mesh of it.
    static std::vector<unsigned char> pack(const std::vector<NavFloor>& floors,
                                           const std::vector<NavObstacle>& obstacles,
                                           const NavBuildSettings& settings = {});
    // Every input the build depends on, as bytes: equal recipes pack equal data. Throws as `build` does.
    static std::vector<unsigned char> recipe(const std::vector<NavFloor>& floors,
                                             const std::vector<NavObstacle>& obstacles,
                                             const NavBuildSettings& settings = {});
    // Nothing when Detour refuses the data (it checks the data's own magic number and version).
    static std::unique_ptr<NavMesh> fromData(std::span<const unsigned char> data,
                                             const NavBuildSettings& settings);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest walkable point, or nothing when the mesh is farther than the search box around p.
    std::optional<Vec3> nearestPoint(Vec3 p) const;

    // Corners of the straight path from the walkable point nearest `start` to the reachable point nearest
    // `end`; when `end` cannot be reached the path is partial and its last corner is where an agent
    // following it really stops. False (and no corners) when either end has no walkable point near it.
    // Queries reuse internal buffers, so they are not safe to run from several threads at once. Paths found
    // lately are remembered and handed out again for the very same start and end.
    bool findPath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) const;
    bool findPath(Vec3 start, Vec3 end, PooledVector<Vec3>& corners) const;

    const NavBuildSettings& settings() const { return settings_; }
    int polygonCount() const;

private:
    struct NavMeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings);

    bool findNearestPolygon(Vec3 p, dtPolyRef& polygon, Vec3& point) const;
    bool findGoalPolygon(Vec3 goal, dtPolyRef& polygon, Vec3& point) const; // remembered
    bool queryPath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) const; // asks Detour itself

    NavBuildSettings settings_;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    mutable std::vector<dtPolyRef> polygonPath_;
    mutable std::vector<float> straightPath_;
    mutable std::vector<Vec3> foundCorners_;
    mutable NavPathCache pathCache_;
    mutable NavNearestCache goals_;
};

} // namespace engine
