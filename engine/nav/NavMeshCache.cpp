/*
 * Turns floors, obstacles and settings into a mesh, from a kept file if it passes the checks,
 * otherwise from a new pack that is then written out. The recipe bytes drive both ways: their hash
 * picks the file, and a full comparison inside it confirms the match. Reading parses the bytes
 * front to back, then compares the tile's size and indices with its own header before Detour sees
 * it. Any failure to read counts as a miss, and a failure to write still leaves the caller with
 * the mesh. The only state kept between calls is the folder itself.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'Y', 'N', 'A', 'V', 'M', 'S', 'H'};
// Must change whenever the layout written by keep changes: a file with another number is a miss
// and gets replaced.
constexpr uint32_t kFormatVersion = 1;
// The shop's mesh is tens of kilobytes; a file far beyond that is not one of ours.
constexpr uint64_t kLargestFile = 64ull << 20;

// 64-bit FNV-1a, used for both the file name and the checksum, so changing it orphans the kept
// files.
uint64_t fnv1a(std::span<const unsigned char> bytes, uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Copies the value's memory as it stands, in the machine's own byte order, so T must be trivially
// copyable and Reader::get must use the same type.
template <typename T> void put(std::vector<unsigned char>& out, const T& value) {
    const auto* b = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), b, b + sizeof value);
}

// Reads the bytes of a file in the order they were put, failing for good once one is missing.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    template <typename T> bool get(T& value) {
        // at_ never passes the end, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    std::optional<std::span<const unsigned char>> take(uint64_t n) {
        // n comes from the file and may be huge; comparing it with what remains avoids the
        // overflow that at_ + n could have. The part returned is a view into the reader's bytes,
        // not a copy.
        if (bytes_.size() - at_ < n) return std::nullopt;
        const auto part = bytes_.subspan(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return part;
    }
    std::size_t at() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

std::size_t align4(std::size_t n) {
    // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
    return (n + 3) & ~std::size_t(3);
}

bool countsFit(const dtMeshHeader& h, std::size_t size) {
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Must come before the size sum, where a negative count would convert to an enormous unsigned
    // number.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // Equal detail and polygon counts let indicesFit pair details[i] with polys[i]; with no
    // off-mesh connections, the sum below needs no term for them.
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.offMeshConCount != 0 ||
        h.detailMeshCount != h.polyCount)
        return false;
    const std::size_t expected =
        align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
        align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
        align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(sizeof(float) * 3 * h.detailVertCount) +
        align4(4 * static_cast<std::size_t>(h.detailTriCount)) + align4(sizeof(dtBVNode) * h.bvNodeCount);
    return expected == size;
}

// Detour follows the indices inside its data without checking them: data that did not come from a build
// of ours must not lead it outside the data.
bool indicesFit(std::span<const unsigned char> data) {
    // Needs countsFit to have passed, since the copies below rely on its sizes. Structures are
    // copied out because the data starts wherever the recipe ended, which may not be aligned for
    // them.
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    std::size_t at = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount);
    std::vector<dtPoly> polys(static_cast<std::size_t>(h.polyCount));
    std::memcpy(polys.data(), data.data() + at, sizeof(dtPoly) * polys.size());
    // The links are stepped over unchecked, as Detour sets them up itself when it adds the tile.
    at += align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount);
    for (const dtPoly& p : polys) {
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
        // A neighbour is stored as its index plus one, with 0 for none, so with 10 polygons the
        // value 10 is valid and means polygon 9.
        for (int j = 0; j < p.vertCount; ++j)
            if (p.verts[j] >= h.vertCount || (!(p.neis[j] & DT_EXT_LINK) && p.neis[j] > h.polyCount))
                return false;
    }
    std::vector<dtPolyDetail> details(static_cast<std::size_t>(h.detailMeshCount));
    std::memcpy(details.data(), data.data() + at, sizeof(dtPolyDetail) * details.size());
    at += align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(sizeof(float) * 3 * h.detailVertCount);
    const unsigned char* tris = data.data() + at;
    for (std::size_t i = 0; i < details.size(); ++i) {
        const dtPolyDetail& d = details[i];
        // Widened to 64 bits so that a base near the 32-bit limit cannot wrap round to a small
        // sum.
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return false;
        // Each triangle takes 4 bytes: three corners and a flag byte, which is skipped. Corners
        // count through the polygon's own vertices first, then its detail ones: with 4 and 2 of
        // them, 0 to 5 pass.
        for (unsigned t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(d.triBase + t) * 4 + k] >= polys[i].vertCount + d.vertCount) return false;
    }
    at += align4(4 * static_cast<std::size_t>(h.detailTriCount));
    std::vector<dtBVNode> nodes(static_cast<std::size_t>(h.bvNodeCount));
    std::memcpy(nodes.data(), data.data() + at, sizeof(dtBVNode) * nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int n = nodes[i].i;
        // A leaf holds a polygon index; a negative value is the distance to skip ahead, which may
        // land just past the last node. With 7 nodes, -4 at node 3 gives 7 and passes. Negating in
        // 64 bits keeps the lowest int from overflowing.
        if (n >= 0 ? n >= h.polyCount : i + static_cast<std::size_t>(-static_cast<int64_t>(n)) > nodes.size())
            return false;
    }
    return true;
}

bool looksLikeOneTile(std::span<const unsigned char> data) {
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    return countsFit(h, data.size()) && indicesFit(data);
}

// An empty result stands for every failure, and read then stops at the magic.
std::vector<unsigned char> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > kLargestFile) return {};
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

} // namespace

fs::path NavMeshCache::fileFor(std::span<const unsigned char> recipe) const {
    char name[40];
    // The prefix and suffix must match those removeOldest looks for.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(fnv1a(recipe)));
    return folder_ / name;
}

std::unique_ptr<NavMesh> NavMeshCache::meshFor(const std::vector<NavFloor>& floors,
                                               const std::vector<NavObstacle>& obstacles,
                                               const NavBuildSettings& settings) const {
    const std::vector<unsigned char> recipe = NavMesh::recipe(floors, obstacles, settings);
    if (const auto kept = read(recipe))
        if (auto mesh = NavMesh::fromData(*kept, settings)) return mesh;
    const std::vector<unsigned char> data = NavMesh::pack(floors, obstacles, settings);
    auto mesh = NavMesh::fromData(data, settings);
    if (!mesh) return NavMesh::build(floors, obstacles, settings); // names what failed
    // Reached only once Detour has accepted the data, so refused data is never written.
    keep(recipe, data);
    return mesh;
}

// The file: the magic, the format's version, the recipe's length and the recipe, the data's length and the
// data, then a checksum of all that comes before it.
std::optional<std::vector<unsigned char>> NavMeshCache::read(std::span<const unsigned char> recipe) const {
    const std::vector<unsigned char> bytes = fileBytes(fileFor(recipe));
    Reader in(bytes);
    char magic[sizeof kMagic];
    uint32_t version = 0;
    uint64_t recipeSize = 0, dataSize = 0, checksum = 0;
    if (!in.get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !in.get(version) ||
        version != kFormatVersion || !in.get(recipeSize))
        return std::nullopt;
    const auto keptRecipe = in.take(recipeSize);
    // Different recipes can share a hash and so a file name; comparing the bytes, lengths
    // included, tells them apart.
    if (!keptRecipe || !std::equal(keptRecipe->begin(), keptRecipe->end(), recipe.begin(), recipe.end()) ||
        !in.get(dataSize))
        return std::nullopt;
    const auto data = in.take(dataSize);
    if (!data) return std::nullopt;
    // Taken before the checksum is read, so the sum covers everything up to it but not itself.
    const std::size_t summed = in.at();
    if (!in.get(checksum) || !in.atEnd() || checksum != fnv1a(std::span(bytes).first(summed)) ||
        !looksLikeOneTile(*data))
        return std::nullopt;
    // Copied because the view points into bytes, which ends with this function.
    return std::vector<unsigned char>(data->begin(), data->end());
}

void NavMeshCache::keep(std::span<const unsigned char> recipe, std::span<const unsigned char> data) const {
    std::vector<unsigned char> bytes(std::begin(kMagic), std::end(kMagic));
    put(bytes, kFormatVersion);
    put(bytes, static_cast<uint64_t>(recipe.size()));
    bytes.insert(bytes.end(), recipe.begin(), recipe.end());
    put(bytes, static_cast<uint64_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The hash is computed before put appends anything, so it covers exactly the bytes read will
    // sum.
    put(bytes, fnv1a(bytes));

    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    const fs::path file = fileFor(recipe);
    // The process id keeps two processes from writing to the same partial file, and the ending
    // keeps removeOldest from counting it.
    const fs::path partial = file.string() + ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out late write errors, such as a full disk, before the rename could
        // replace a good file.
        if (!out.flush()) {
            out.close();
            fs::remove(partial, ignored);
            return;
        }
    }
    fs::rename(partial, file, ignored);
    if (ignored) fs::remove(partial, ignored);
    removeOldest();
}

void NavMeshCache::removeOldest() const {
    std::error_code ignored;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(folder_, ignored), end; !ignored && it != end; it.increment(ignored)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("navmesh-") && name.ends_with(".bin"))
            files.emplace_back(it->last_write_time(ignored), it->path());
    }
    if (files.size() <= kMostFiles) return;
    // Pairs sort by time first, then by path when times are equal.
    std::sort(files.begin(), files.end());
    // With 34 files and a limit of 32, this removes indices 0 and 1, the two oldest.
    for (std::size_t i = 0; i + kMostFiles < files.size(); ++i)
        fs::remove(files[i].second, ignored);
}

} // namespace engine
