// The shapes the renderers name: every one the shop uses exists, and each is a set of closed solids wound
// outwards (a face wound the wrong way vanishes under back-face culling, an open edge shows a hole).
#include "front/render/MeshLibrary.h"
#include "front/render/MeshBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

namespace {

using engine::Vec3;
using front::MeshData;

using Point = std::tuple<long, long, long>;

// Rounds each coordinate to a ten-thousandth, so that corners can be compared and ordered exactly:
// 0.5 becomes 5000. Vertices at one corner that differ only in their normal or paint share a key,
// which lets edges be matched across faces.
Point quantised(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Sums the signed tetrahedra between the origin and each triangle: positive where the triangle
// faces away from the origin, negative where it faces towards it. The parts outside the solid
// cancel only if the surface is closed, so the result means a volume only together with an empty
// openEdges().
double signedVolume(const MeshData& m) {
    double volume = 0.0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// Every edge is walked as often one way as the other: the surface has no hole and no flipped face.
std::vector<std::string> openEdges(const MeshData& m) {
    // The key holds an edge's two ends in sorted order, the value its balance: +1 for a walk from
    // the smaller end, -1 for a walk back. Two neighbours wound alike walk their common edge in
    // opposite directions and leave 0. The sum also works where more than two triangles meet, as
    // where two solids touch.
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Point a = quantised(m.vertices[m.indices[i + k]].position);
            const Point b = quantised(m.vertices[m.indices[i + (k + 1) % 3]].position);
            // An edge whose ends round to the same point takes the else branch each time and never
            // balances, so a triangle that collapses at this precision is reported as open.
            if (a < b)
                ++edges[{a, b}];
            else
                --edges[{b, a}];
        }
    // An entry is only the rounded x of the edge's first end. The tests here ask just whether the
    // list is empty.
    std::vector<std::string> open;
    for (const auto& [edge, balance] : edges)
        if (balance != 0) open.push_back(std::to_string(std::get<0>(edge.first)));
    return open;
}

// Faces turn the way their vertex normals say, and no triangle is degenerate.
int facesAgainstNormals(const MeshData& m) {
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is twice the triangle's area long, so a tiny length means a sliver
        // without a usable direction. Adding the three normals allows for smooth shading, where a
        // single vertex normal may lean well away from the flat face.
        if (glm::length(face) < 1e-9f || glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    return wrong;
}

// Walks the whole JSON tree, because renderers sit at any depth. A file that cannot be read makes
// the parser throw, so the test fails instead of seeing an empty set.
std::set<std::string> meshesOfContent() {
    std::ifstream in(std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json");
    const nlohmann::json shop = nlohmann::json::parse(in);
    std::set<std::string> names;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "Renderer" && j.contains("mesh"))
                names.insert(j["mesh"].get<std::string>());
            for (const auto& [key, value] : j.items())
                visit(value);
        } else if (j.is_array()) {
            for (const auto& value : j)
                visit(value);
        }
    };
    visit(shop);
    return names;
}

TEST(MeshLibrary, BuildsEveryMeshTheShopNames) {
    const auto names = meshesOfContent();
    // Keeps the loop below from passing on next to nothing, should the content change its layout.
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names)
        EXPECT_TRUE(front::MeshLibrary::has(name)) << "no builder for the mesh \"" << name << "\"";
}

TEST(MeshLibrary, EveryShapeIsClosedAndWoundOutwards) {
    for (const std::string& name : front::MeshLibrary::names()) {
        const MeshData mesh = front::MeshLibrary::build(name).mesh;
        // These checks come first and stop the test, since the helpers below read three indices at
        // a time and use them on the vertices without a range check.
        ASSERT_FALSE(mesh.indices.empty()) << name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
        for (uint32_t index : mesh.indices)
            ASSERT_LT(index, mesh.vertices.size()) << name;
        EXPECT_TRUE(openEdges(mesh).empty()) << name << " has open edges";
        EXPECT_EQ(facesAgainstNormals(mesh), 0) << name;
        // A shape that is inside out as a whole, normals included, passes both checks above; only
        // the sign of its volume gives it away.
        EXPECT_GT(signedVolume(mesh), 0.0) << name << " is inside out";
    }
}

TEST(MeshLibrary, AnUnknownNameGetsTheVisiblePlaceholder) {
    EXPECT_FALSE(front::MeshLibrary::has("teapot"));
    const MeshData unknown = front::MeshLibrary::build("teapot").mesh;
    const MeshData placeholder = front::MeshLibrary::build("placeholder").mesh;
    EXPECT_EQ(unknown.indices.size(), placeholder.indices.size());
    EXPECT_GT(signedVolume(unknown), 0.5);
}

// Each solid on its own: closed, outward, and of the volume it should have (coarse round solids a
// little under their true volume).
TEST(MeshBuilder, SolidsHaveTheirVolume) {
    constexpr double pi = 3.14159265358979;
    struct Case {
        const char* name;
        std::function<void(front::MeshBuilder&)> add;
        double volume;
        // A share of the volume, not an absolute figure: 1e-4 of 8.0 allows 0.0008.
        double tolerance;
    };
    const Case cases[] = {
        {"box",
         [](auto& b) {
             // The second vector holds half sizes: 1 by 2 by 4 gives 8.
             b.box({1, 2, 3}, {0.5f, 1.0f, 2.0f}, front::Paint::object());
         },
         8.0, 1e-4},
        {"turned box",
         [](auto& b) {
             b.rotate(35.0f, {0.3f, 1.0f, 0.2f});
             b.box({0, 0, 0}, {1.0f, 1.0f, 1.0f}, front::Paint::object());
         },
         8.0, 1e-3},
        {"cylinder",
         [](auto& b) {
             b.cylinder({0, 0, 0}, 1.0f, 1.0f, 2.0f, 48, front::Paint::object());
         },
         2.0 * pi, 0.02},
        {"cone",
         [](auto& b) {
             // The tip keeps a radius of 0.01, so its edges are about 0.0013 long, thirteen steps
             // of quantised(), and do not collapse. The blunt tip adds about 1 % to the volume and
             // the 48 flat sides take off about 0.3 %.
             b.cylinder({0, 0, 0}, 1.0f, 0.01f, 3.0f, 48, front::Paint::object());
         },
         pi, 0.03},
        {"sphere",
         [](auto& b) {
             b.sphere({0, 1, 0}, Vec3(1.0f), 24, 48, front::Paint::object());
         },
         4.0 / 3.0 * pi, 0.02},
        {"prism",
         [](auto& b) {
             b.prism({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 3.0f, front::Paint::object());
         },
         6.0, 1e-4},
        {"mirrored",
         [](auto& b) {
             // A mirroring transform reverses the winding of everything placed through it. The
             // builder has to turn the triangles back, or the volume would come out as -8.
             b.place(glm::scale(engine::Mat4(1.0f), Vec3(-1, 1, 1)));
             b.box({0, 0, 0}, Vec3(1.0f), front::Paint::object());
         },
         8.0, 1e-4},
    };
    for (const Case& c : cases) {
        front::MeshBuilder builder;
        c.add(builder);
        const MeshData& mesh = builder.mesh();
        EXPECT_TRUE(openEdges(mesh).empty()) << c.name;
        EXPECT_EQ(facesAgainstNormals(mesh), 0) << c.name;
        EXPECT_NEAR(signedVolume(mesh), c.volume, c.volume * c.tolerance) << c.name;
    }
}

} // namespace
