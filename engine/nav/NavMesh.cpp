/*
 * Turns flat floor rectangles and box obstacles into a single-tile Detour mesh and answers
 * nearest-point and path queries on it. Building runs Recast's stages in a fixed order to a packed
 * byte array, and loading copies such bytes into a live mesh, so packed data can be kept and
 * loaded without building again. Queries work in x and z only and give every point y = 0. The
 * query methods are const, yet they share one Detour query, its result buffers and the caches of
 * goals and paths, so calls on one mesh must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// A shop floor of 100 x 100 units at the default cell size is ~670 cells a side; this bound only stops a
// typo from asking for gigabytes of voxels.
constexpr int kMaxCellsPerSide = 4000;
// Sizes the polygon buffer of a path query. A longer route is cut off at this many polygons, and
// queryPath() then treats it like any other partial path.
constexpr int kMaxPathPolygons = 1024;
// The search nodes one path query may use. When they run out, Detour returns the best route found
// so far, which again ends short of the goal.
constexpr int kMaxQueryNodes = 4096;
// Detour's own limit is six vertices a polygon; its packing step rejects a mesh built with more.
constexpr int kMaxVertsPerPolygon = 6;
// packDetourData() writes this bit into the polygons and the constructor's filter demands it, so
// data packed with another bit would load but answer no query.
constexpr unsigned short kWalkableFlag = 1;
// Points near the mesh are answered from a small search box; the generous one is the fallback.
constexpr float kNearSearchHalfWidth = 1.0f;
// Half extents in x, y and z, so the box reaches this far to either side of the point.
const float kFarSearchExtents[3] = {50.0f, 10.0f, 50.0f};

// Recast allocates these objects with its own allocator, so each goes back through its matching
// free function. Holding them in a unique_ptr also releases them when a later stage throws.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourSetDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct PolyMeshDetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("NavMesh: " + what);
}

// `stage` completes the sentence of the error: a false result with "build regions" throws
// "NavMesh: Recast failed to build regions".
void require(bool ok, const char* stage) {
    if (!ok) fail(std::string("Recast failed to ") + stage);
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Both pack() and recipe() start here, so the same bad input throws from either, before anything
// is allocated or divided by a cell size.
void validate(const std::vector<NavFloor>& floors, const std::vector<NavObstacle>& obstacles,
              const NavBuildSettings& s) {
    // Written as negated comparisons because any comparison with NaN is false: `!(NaN > 0)`
    // rejects it where `NaN <= 0` would let it through.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
        !(s.agentRadius >= 0.0f) || !(s.maxEdgeError >= 0.0f))
        fail("settings need a positive cell size, cell height and agent height and a non-negative agent "
             "radius "
             "and edge error");
    if (floors.empty()) fail("no walkable floor given");
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const NavFloor& f = floors[i];
        // Testing the difference catches infinite edges as well as finite ones so far apart that
        // their span overflows a float.
        if (!(f.minX < f.maxX) || !(f.minZ < f.maxZ) || !std::isfinite(f.maxX - f.minX) ||
            !std::isfinite(f.maxZ - f.minZ))
            fail("floor " + std::to_string(i) + " is empty or not finite (min must be below max in x and z)");
    }
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const NavObstacle& o = obstacles[i];
        // NaN would pass the `< 0` tests, so finiteness is tested first. A half extent of zero is
        // allowed.
        if (!finite(o.centre) || !finite(o.halfExtents) || o.halfExtents.x < 0.0f || o.halfExtents.y < 0.0f ||
            o.halfExtents.z < 0.0f)
            fail("obstacle " + std::to_string(i) + " needs a finite centre and non-negative half extents");
    }
}

// Converts settings in world units to Recast's cells and takes the bounds around all floors
// together. `floors` must not be empty, since the bounds start from the first one.
rcConfig makeConfig(const std::vector<NavFloor>& floors, const NavBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.bmin[0] = floors[0].minX;
    cfg.bmin[2] = floors[0].minZ;
    cfg.bmax[0] = floors[0].maxX;
    cfg.bmax[2] = floors[0].maxZ;
    for (const NavFloor& f : floors) {
        cfg.bmin[0] = std::min(cfg.bmin[0], f.minX);
        cfg.bmin[2] = std::min(cfg.bmin[2], f.minZ);
        cfg.bmax[0] = std::max(cfg.bmax[0], f.maxX);
        cfg.bmax[2] = std::max(cfg.bmax[2], f.maxZ);
    }
    // The floor sits at y = 0; the room above it only has to hold one agent.
    cfg.bmin[1] = -1.0f;
    cfg.bmax[1] = s.agentHeight + 1.0f;
    const float width = (cfg.bmax[0] - cfg.bmin[0]) / s.cellSize;
    const float depth = (cfg.bmax[2] - cfg.bmin[2]) / s.cellSize;
    // Checked before the grid size is worked out as integers. With cells of 0.25, for example, the
    // widest floor accepted is 1000 units; a NaN span fails the test too.
    if (!(width <= kMaxCellsPerSide) || !(depth <= kMaxCellsPerSide))
        fail("floor spans more than " + std::to_string(kMaxCellsPerSide) +
             " cells a side; use a larger cell size");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = 45.0f;
    // Height and radius round up so an agent never gets less room than it asked for: a radius of
    // 0.4 with cells of 0.15 is 2.67 cells and becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    // A climb of 0.2 units in whole cells, but at least one: a cell height of 0.1 gives 2, while
    // 0.3 would give 0 and is raised to 1.
    cfg.walkableClimb = std::max(1, static_cast<int>(std::floor(0.2f / s.cellHeight)));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // Region areas count cells, not square units. An isolated patch of fewer than 8 cells is
    // dropped, so a small gap between obstacles may end up with no mesh at all.
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPolygon;
    // The floor is flat so samples add nothing, but Recast's detail builder crashes when asked for none.
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// Each floor becomes four corners and two triangles. The indices are offset by the vertices
// already added, so the second floor's start at 4: triangles 4, 5, 6 and 4, 6, 7. Floors may
// overlap, since they are drawn into the same voxels.
void rasterizeFloors(rcContext& ctx, const std::vector<NavFloor>& floors, const rcConfig& cfg,
                     rcHeightfield& hf) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavFloor& f : floors) {
        const int base = static_cast<int>(verts.size() / 3);
        const float corners[] = {f.minX, 0.0f, f.minZ, f.minX, 0.0f, f.maxZ,
                                 f.maxX, 0.0f, f.maxZ, f.maxX, 0.0f, f.minZ};
        verts.insert(verts.end(), std::begin(corners), std::end(corners));
        const int quad[] = {base, base + 1, base + 2, base, base + 2, base + 3};
        tris.insert(tris.end(), std::begin(quad), std::end(quad));
    }
    // The triangles are marked walkable directly, one area for each, without a slope test.
    const std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    require(rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                                 areas.data(), static_cast<int>(areas.size()), hf, cfg.walkableClimb),
            "rasterize the floor");
}

// Recast keeps surfaces, not volumes, so a box is carved by clearing the floor under its footprint; the
// erosion that follows then keeps agents one radius away from it.
void carveObstacles(rcContext& ctx, const std::vector<NavObstacle>& obstacles, const NavBuildSettings& s,
                    rcCompactHeightfield& chf) {
    for (const NavObstacle& o : obstacles) {
        const Vec3 lo = o.centre - o.halfExtents;
        const Vec3 hi = o.centre + o.halfExtents;
        // Only boxes an agent's body would meet are carved. For an agent 1.8 tall, a box from y =
        // 2.0 to 3.0 is skipped and can be walked under, while one from 0.5 to 1.5 blocks the
        // floor.
        if (lo.y >= s.agentHeight || hi.y < 0.0f) continue;
        // The full height of the grid is marked, whatever the box's own height, so a box hovering
        // above the floor still clears the floor cells below it.
        const float bmin[3] = {lo.x, chf.bmin[1], lo.z};
        const float bmax[3] = {hi.x, chf.bmax[1], hi.z};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, chf);
    }
}

// Sets the polygon flags in `pmesh` before packing, as the query filter looks at flags and not at
// areas. Throws when no polygon is left.
std::vector<unsigned char> packDetourData(rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                                          const rcConfig& cfg, const NavBuildSettings& s) {
    if (pmesh.npolys == 0)
        fail("nothing walkable is left once obstacles and the agent radius are carved out");
    for (int i = 0; i < pmesh.npolys; ++i)
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // Detour takes these three in world units where Recast took cells, so the climb is converted
    // back: 2 cells of 0.1 are 0.2 units.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) fail("Detour could not pack the polygon mesh");
    // Detour hands over a buffer from its own allocator; the bytes are copied out so callers hold
    // a plain vector, and the buffer is released with dtFree.
    std::vector<unsigned char> packed(data, data + dataSize);
    dtFree(data);
    return packed;
}

// The floor is flat at y = 0 by construction; Recast's height voxels would otherwise lift points by up to
// a cell height, and agents must stand exactly on the points they are given.
Vec3 onFloor(const float* p) {
    return Vec3(p[0], 0.0f, p[2]);
}

} // namespace

// Goes through the same bytes as stored data would. fromData() reports failure with null, which
// becomes an exception here, so the result is never null.
std::unique_ptr<NavMesh> NavMesh::build(const std::vector<NavFloor>& floors,
                                        const std::vector<NavObstacle>& obstacles,
                                        const NavBuildSettings& settings) {
    auto mesh = fromData(pack(floors, obstacles, settings), settings);
    if (!mesh) fail("Detour could not load the polygon mesh");
    return mesh;
}

// The order of the stages matters: obstacles are carved before erosion, erosion comes before the
// distance field, and the regions are grown from that field. Each stage reads what the one before
// left in the compact grid or the mesh objects.
std::vector<unsigned char> NavMesh::pack(const std::vector<NavFloor>& floors,
                                         const std::vector<NavObstacle>& obstacles,
                                         const NavBuildSettings& settings) {
    validate(floors, obstacles, settings);
    rcConfig cfg = makeConfig(floors, settings);
    rcContext ctx(false);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    require(hf && rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
            "allocate the voxel grid");
    rasterizeFloors(ctx, floors, cfg, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> chf(rcAllocCompactHeightfield());
    require(chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf),
            "compact the voxel grid");
    // The compact grid holds all that later stages need, so the voxel grid's memory is released
    // early.
    hf.reset();
    carveObstacles(ctx, obstacles, settings, *chf);
    // An agent radius of zero gives zero cells, and there is nothing to erode.
    if (cfg.walkableRadius > 0)
        require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erode by the agent radius");
    require(rcBuildDistanceField(&ctx, *chf), "build the distance field");
    require(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "build regions");

    std::unique_ptr<rcContourSet, ContourSetDeleter> cset(rcAllocContourSet());
    require(cset && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset),
            "trace contours");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    require(pmesh && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh), "build polygons");
    std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDeleter> dmesh(rcAllocPolyMeshDetail());
    require(dmesh && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                           *dmesh),
            "build the detail mesh");

    return packDetourData(*pmesh, *dmesh, cfg, settings);
}

// Collects the inputs that decide what pack() produces, without running the build, so equal bytes
// mean the same mesh. The order of floors and obstacles counts: swapping two gives different
// bytes.
std::vector<unsigned char> NavMesh::recipe(const std::vector<NavFloor>& floors,
                                           const std::vector<NavObstacle>& obstacles,
                                           const NavBuildSettings& settings) {
    validate(floors, obstacles, settings);
    // Raise when the build changes in a way the voxel settings below do not show.
    constexpr int kRecipeVersion = 1;
    // Every field of the voxel settings is four bytes wide: the struct has no padding to read.
    const rcConfig cfg = makeConfig(floors, settings);
    std::vector<unsigned char> bytes;
    auto put = [&bytes](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    // The counts keep different scenes apart: four floors alone and one floor with two obstacles
    // both come to 16 numbers.
    const int versions[] = {kRecipeVersion, DT_NAVMESH_VERSION, static_cast<int>(floors.size()),
                            static_cast<int>(obstacles.size())};
    put(versions, sizeof versions);
    put(&cfg, sizeof cfg);
    // The voxel settings hold these only rounded to cells, but packing and carving use the exact
    // values. Radii of 0.31 and 0.4 are both 3 cells of 0.15, yet pack differently.
    const float agent[] = {settings.agentRadius, settings.agentHeight};
    put(agent, sizeof agent);
    for (const NavFloor& f : floors) {
        const float xz[] = {f.minX, f.minZ, f.maxX, f.maxZ};
        put(xz, sizeof xz);
    }
    for (const NavObstacle& o : obstacles) {
        const float box[] = {o.centre.x,      o.centre.y,      o.centre.z,
                             o.halfExtents.x, o.halfExtents.y, o.halfExtents.z};
        put(box, sizeof box);
    }
    return bytes;
}

// Returns null for empty data, bytes Detour rejects or a mesh without polygons, but throws if the
// query cannot be set up. The settings are stored as given, not compared with the data.
std::unique_ptr<NavMesh> NavMesh::fromData(std::span<const unsigned char> data,
                                           const NavBuildSettings& settings) {
    if (data.empty()) return nullptr;
    // The mesh will free this copy itself with dtFree, because of DT_TILE_FREE_DATA, so it must
    // come from dtAlloc and the caller's bytes cannot be used directly.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (copy == nullptr) return nullptr;
    std::copy(data.begin(), data.end(), copy);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (mesh == nullptr ||
        dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        // A failed init has not taken the copy over, so it is freed here. After a successful one
        // the mesh owns it, and freeing it again would be a double free.
        dtFree(copy);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    auto loaded = std::unique_ptr<NavMesh>(new NavMesh(mesh, settings));
    if (loaded->polygonCount() == 0) return nullptr;
    return loaded;
}

// Takes ownership of `mesh`, which is freed even if the query setup throws. The straight path
// buffer holds three floats a corner and one corner more than there are polygons: three polygons
// share two edges, so with both ends a path has at most four corners.
NavMesh::NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings)
    : settings_(settings), mesh_(mesh), query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()), polygonPath_(kMaxPathPolygons),
      straightPath_(3 * (kMaxPathPolygons + 1)) {
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxQueryNodes)))
        fail("Detour could not set up path queries");
    filter_->setIncludeFlags(kWalkableFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

void NavMesh::NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// Looks at tile 0 alone, as fromData() loads the whole mesh as one tile. Gives 0 when no tile is
// there.
int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

// Ignores the height of `p`. On failure `polygon` is 0 and `point` is left as it was.
bool NavMesh::findNearestPolygon(Vec3 p, dtPolyRef& polygon, Vec3& point) const {
    const float centre[3] = {p.x, 0.0f, p.z};
    float nearest[3] = {};
    // Anything within the small box's half width is nearer than every polygon outside the box, so a hit
    // that close is the true nearest and the wide search can be skipped.
    const float nearExtents[3] = {kNearSearchHalfWidth, kFarSearchExtents[1], kNearSearchHalfWidth};
    polygon = 0;
    query_->findNearestPoly(centre, nearExtents, filter_.get(), &polygon, nearest);
    // A hit 0.8 away is accepted. One 1.2 away, towards a corner of the small box, is not: a
    // polygon just outside a side of the box could be 1.1 away, so the wide search decides.
    const bool closeEnough = polygon != 0 && glm::distance(Vec3(nearest[0], 0.0f, nearest[2]),
                                                           Vec3(p.x, 0.0f, p.z)) <= kNearSearchHalfWidth;
    if (!closeEnough) {
        polygon = 0;
        query_->findNearestPoly(centre, kFarSearchExtents, filter_.get(), &polygon, nearest);
    }
    if (polygon == 0) return false;
    point = onFloor(nearest);
    return true;
}

// Walks start wherever their walkers happen to be, but end on the same few spots: only the goals' answers
// are worth remembering.
bool NavMesh::findGoalPolygon(Vec3 goal, dtPolyRef& polygon, Vec3& point) const {
    if (const NavNearestCache::Nearest* known = goals_.find(goal)) {
        polygon = known->polygon;
        point = known->point;
        return true;
    }
    // Only hits are remembered; a goal with no mesh near it is searched for again each time.
    if (!findNearestPolygon(goal, polygon, point)) return false;
    goals_.remember(goal, {polygon, point});
    return true;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p) const {
    dtPolyRef polygon = 0;
    Vec3 point{0.0f};
    if (!findNearestPolygon(p, polygon, point)) return std::nullopt;
    return point;
}

// Paths are cached by their start and end, partial ones included, since those count as found. A
// failure is not cached and leaves `corners` empty.
bool NavMesh::findPath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) const {
    if (pathCache_.find(start, end, corners)) return true;
    if (!queryPath(start, end, corners)) return false;
    pathCache_.remember(start, end, corners);
    return true;
}

// Works through a vector kept between calls, then copies. `corners` is overwritten on failure too,
// which is why an agent passes a spare list and swaps it in only on success.
bool NavMesh::findPath(Vec3 start, Vec3 end, PooledVector<Vec3>& corners) const {
    const bool found = findPath(start, end, foundCorners_);
    corners.assign(foundCorners_.begin(), foundCorners_.end());
    return found;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it to get the corners. The first corner is the snapped start, not `start` itself.
bool NavMesh::queryPath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) const {
    corners.clear();
    dtPolyRef startPolygon = 0;
    dtPolyRef endPolygon = 0;
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    if (!findNearestPolygon(start, startPolygon, from) || !findGoalPolygon(end, endPolygon, to)) return false;

    float fromXyz[3] = {from.x, from.y, from.z};
    float toXyz[3] = {to.x, to.y, to.z};
    int polygonCount = 0;
    query_->findPath(startPolygon, endPolygon, fromXyz, toXyz, filter_.get(), polygonPath_.data(),
                     &polygonCount, kMaxPathPolygons);
    // The count is tested rather than the status, so a partial route is kept. Only a route without
    // polygons fails.
    if (polygonCount == 0) return false;
    const dtPolyRef last = polygonPath_[static_cast<std::size_t>(polygonCount) - 1];
    // A partial path ends in the polygon nearest the goal; the agent's real goal is the closest point in it.
    if (last != endPolygon) {
        // The goal is copied because `toXyz` receives the result. If the route stops at x = 5 and
        // the goal lies at x = 20, the path now ends on the last polygon's edge near x = 5.
        const float goal[3] = {toXyz[0], toXyz[1], toXyz[2]};
        query_->closestPointOnPoly(last, goal, toXyz, nullptr);
    }

    int cornerCount = 0;
    query_->findStraightPath(fromXyz, toXyz, polygonPath_.data(), polygonCount, straightPath_.data(), nullptr,
                             nullptr, &cornerCount, kMaxPathPolygons + 1);
    if (cornerCount == 0) return false;
    // Corners lie in the buffer as x, y, z triples, so corner 2 starts at index 6.
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(onFloor(&straightPath_[3 * static_cast<std::size_t>(i)]));
    return true;
}

} // namespace engine
