// The navmesh cache: a mesh read back answers exactly as the one built, and a file that is damaged, of
// another floor, or consistent but pointing Detour outside its data, is built again and replaced.
#include "engine/nav/NavMeshCache.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

using engine::NavFloor;
using engine::NavMesh;
using engine::NavMeshCache;
using engine::NavObstacle;
using engine::Vec3;

namespace fs = std::filesystem;

namespace {

// These tests drive the cache through its files on disk: ask for a mesh, look at or alter the
// bytes kept under its recipe, ask again, and compare the result with a mesh built without the
// cache. The floor and crates here are the shared input, and the path that names the file and the
// offset of its mesh data are both worked out from the same recipe. A test that damages a file
// must therefore first have asked for this very pair.
const std::vector<NavFloor> kFloors{{-10.0f, -10.0f, 10.0f, 10.0f}};
const std::vector<NavObstacle> kCrates{{Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 1.0f, 2.0f)}};
const std::vector<NavObstacle> kOtherCrates{{Vec3(3.0f, 1.0f, 0.0f), Vec3(1.0f, 1.0f, 4.0f)}};

using Bytes = std::vector<unsigned char>;

// The empty braces make the end-of-stream iterator, so the whole file is read; a file that cannot
// be opened gives an empty vector.
Bytes bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, const Bytes& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before the cache is next asked.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The corners of a few paths across the room, which a wrong mesh would not give.
std::vector<Vec3> answers(const NavMesh& mesh) {
    // Nine paths, three starts by three ends, are joined in a fixed order, so two meshes compare
    // equal only if every corner matches exactly.
    std::vector<Vec3> all, corners;
    for (Vec3 start : {Vec3(-8, 0, 0), Vec3(0, 0, -8), Vec3(7, 0, 7)})
        for (Vec3 end : {Vec3(8, 0, 0.5f), Vec3(0.3f, 0, 8), Vec3(-7, 0, -7)}) {
            EXPECT_TRUE(mesh.findPath(start, end, corners));
            all.insert(all.end(), corners.begin(), corners.end());
        }
    return all;
}

fs::path fileOf(const NavMeshCache& cache) {
    return cache.fileFor(NavMesh::recipe(kFloors, kCrates));
}

// The file's last eight bytes sum up all before them.
void sumAgain(Bytes& file) {
    // This is 64-bit FNV-1a. The sum is written over the last eight bytes, so the file must hold
    // at least that many.
    uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i + 8 < file.size(); ++i) {
        h ^= file[i];
        h *= 0x100000001b3ull;
    }
    std::memcpy(file.data() + file.size() - 8, &h, 8);
}

// Where the packed data starts: after the magic, the version, the recipe and the two lengths.
std::size_t dataStart() {
    // The recipe's length varies with the floors and crates, so the offset is computed: a recipe
    // of 40 bytes would put the data at 8 + 4 + 8 + 40 + 8 = 68.
    return 8 + 4 + 8 + NavMesh::recipe(kFloors, kCrates).size() + 8;
}

TEST(NavMeshCache, AMeshReadBackAnswersAsTheBuiltOne) {
    testing_support::TempFolder folder;
    const NavMeshCache cache(folder / "cache");
    const auto built = NavMesh::build(kFloors, kCrates);
    const auto first = cache.meshFor(kFloors, kCrates);
    // The file must exist as soon as the first call returns, or the second would have nothing to
    // read.
    ASSERT_TRUE(fs::exists(fileOf(cache)));
    const Bytes kept = bytesOf(fileOf(cache));
    const auto second = cache.meshFor(kFloors, kCrates);

    EXPECT_EQ(answers(*first), answers(*built));
    EXPECT_EQ(answers(*second), answers(*built));
    EXPECT_EQ(bytesOf(fileOf(cache)), kept) << "a good file is read, not written again";
    EXPECT_NE(cache.fileFor(NavMesh::recipe(kFloors, kOtherCrates)), fileOf(cache));
}

struct BadFile {
    const char* name;
    // Alters a copy of the good file in place; foreign holds the intact file of the other crates.
    std::function<void(Bytes& file, const Bytes& foreign)> spoil;
};

class NavMeshCacheBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(NavMeshCacheBadFile, IsBuiltAgainAndReplaced) {
    testing_support::TempFolder folder;
    const NavMeshCache cache(folder.path());
    cache.meshFor(kFloors, kCrates);
    // Filling the cache for the other crates too gives a file that is sound in itself but belongs
    // to another recipe.
    cache.meshFor(kFloors, kOtherCrates);
    const Bytes good = bytesOf(fileOf(cache));
    const Bytes foreign = bytesOf(cache.fileFor(NavMesh::recipe(kFloors, kOtherCrates)));
    Bytes spoilt = good;
    GetParam().spoil(spoilt, foreign);
    write(fileOf(cache), spoilt);

    const auto mesh = cache.meshFor(kFloors, kCrates);
    EXPECT_EQ(answers(*mesh), answers(*NavMesh::build(kFloors, kCrates)));
    // Comparing whole files also requires that building the same input twice gives the same bytes.
    EXPECT_EQ(bytesOf(fileOf(cache)), good);
}

INSTANTIATE_TEST_SUITE_P(
    NavMeshCache, NavMeshCacheBadFile,
    testing::Values(BadFile{"Empty", [](Bytes& f, const Bytes&) { f.clear(); }},
                    BadFile{"Truncated", [](Bytes& f, const Bytes&) { f.resize(f.size() / 2); }},
                    BadFile{"OneByteFlippedInTheMesh",
                            [](Bytes& f, const Bytes&) { f[dataStart() + 200] ^= 0x10; }},
                    BadFile{"OneByteMore", [](Bytes& f, const Bytes&) { f.push_back(0); }},
                    BadFile{"AnotherFloorsMesh", [](Bytes& f, const Bytes& foreign) { f = foreign; }},
                    BadFile{"AnotherFormat", [](Bytes& f, const Bytes&) { f[8] = 99, sumAgain(f); }},
                    // Sums right, but a polygon names a corner the mesh does not have.
                    BadFile{"ACornerOutsideTheMesh",
                            [](Bytes& f, const Bytes&) {
                                int vertCount = 0; // the header's eighth field
                                std::memcpy(&vertCount, f.data() + dataStart() + 28, 4);
                                // The polygons follow the header (100 bytes) and the corners (three floats
                                // each).
                                const std::size_t firstPolygon =
                                    dataStart() + 100 + 12u * static_cast<unsigned>(vertCount);
                                // Valid corners run from 0 to vertCount - 1, so with 40 corners
                                // this names 45, and the polygons start 100 + 480 = 580 bytes into
                                // the data.
                                const uint16_t outside = static_cast<uint16_t>(vertCount + 5);
                                std::memcpy(f.data() + firstPolygon + 4, &outside, 2); // after firstLink
                                // Without a fresh sum the file would be refused for its checksum,
                                // and the bad corner would never be put to the test.
                                sumAgain(f);
                            }}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(NavMeshCache, AFolderThatCannotBeWrittenOnlyCostsTheBuild) {
    testing_support::TempFolder folder;
    // A plain file stands where the cache's parent folder should be, so the folder cannot be
    // created, whatever the user's permissions.
    write(folder / "file", {1, 2, 3});
    const NavMeshCache cache(folder / "file" / "cache");
    const auto mesh = cache.meshFor(kFloors, kCrates);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(answers(*mesh), answers(*NavMesh::build(kFloors, kCrates)));
}

TEST(NavMeshCache, KeepsOnlyTheNewestFiles) {
    testing_support::TempFolder folder;
    const NavMeshCache cache(folder.path());
    // Each round widens the floor by one unit, giving a new recipe and so a new file: with a limit
    // of 8, eleven would be written and eight must remain.
    for (std::size_t i = 0; i < NavMeshCache::kMostFiles + 3; ++i)
        cache.meshFor({{-10.0f, -10.0f, 10.0f + static_cast<float>(i), 10.0f}}, {});
    // Every entry in the folder counts, so a leftover temporary file would fail this as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(NavMeshCache::kMostFiles));
}

} // namespace
