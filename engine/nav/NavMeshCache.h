#pragma once
// NavMeshCache: navmeshes kept in a folder between runs, so a shop whose floor was built before starts
// without building it again. A file is named after a hash of the build's recipe (the walkable geometry and
// the build settings) and holds the recipe itself, the packed mesh and a checksum of both: a file that is
// damaged, truncated, of another recipe or refused by Detour is built again and replaced, never used.
// Files are written whole under another name and then renamed, so runs sharing the folder at once see
// either the old file or the new one.
#include "engine/nav/NavMesh.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The mesh of these inputs, read from the folder or else built (and then kept when the folder can be
    // written: a folder that cannot costs only the build). Throws as `NavMesh::build` does.
    std::unique_ptr<NavMesh> meshFor(const std::vector<NavFloor>& floors,
                                     const std::vector<NavObstacle>& obstacles,
                                     const NavBuildSettings& settings = {}) const;

    // Where the mesh of this recipe is kept.
    std::filesystem::path fileFor(std::span<const unsigned char> recipe) const;

    // The most files kept: each new one beyond it removes the oldest.
    static constexpr std::size_t kMostFiles = 32;

private:
    std::optional<std::vector<unsigned char>> read(std::span<const unsigned char> recipe) const;
    void keep(std::span<const unsigned char> recipe, std::span<const unsigned char> data) const;
    void removeOldest() const;

    std::filesystem::path folder_;
};

} // namespace engine
