/*
 * Turns simple solids into the triangles of one mesh. Each shape works in local space and sends
 * its points through vertex, which applies the current transform and stores the paint and motion
 * share; triangle then joins them by index. Transform and motion share act only on parts added
 * afterwards, so they must be set before the shape.
 */
#include "front/render/MeshBuilder.h"

#include <cmath>

namespace front {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr float kTau = 6.28318530718f;
}

// Multiplies on the right, so the move happens in the space already set up: after a scale of 1.35,
// a translation of -0.3 shifts parts by -0.405.
void MeshBuilder::translate(Vec3 by) {
    place(glm::translate(engine::Mat4(1.0f), by));
}

void MeshBuilder::rotate(float degrees, Vec3 axis) {
    place(glm::rotate(engine::Mat4(1.0f), glm::radians(degrees), axis));
}

uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal, Paint paint) {
    const Vec3 p = Vec3(transform_ * Vec4(position, 1.0f));
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // turns (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform must be invertible, so no
    // axis may be scaled to zero. Callers may pass normals of any length but zero.
    const Vec3 n = glm::normalize(glm::transpose(glm::inverse(glm::mat3(transform_))) * normal);
    mesh_.vertices.push_back({p, n, Vec4(paint.own, paint.objectShare), moves_});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    // Wound so that the face turns the way its vertex normals do: outside is where the normals point.
    const auto& v = mesh_.vertices;
    const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const Vec3 normals = v[a].normal + v[b].normal + v[c].normal;
    // This also corrects the winding under a mirroring transform.
    if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Paint paint) {
    // The normal comes from the corner order, so listing the corners clockwise turns normal and
    // winding inward together, and triangle cannot notice. The first three corners must not lie on
    // one line.
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const uint32_t ia = vertex(a, n, paint), ib = vertex(b, n, paint), ic = vertex(c, n, paint),
                   id = vertex(d, n, paint);
    triangle(ia, ib, ic);
    triangle(ia, ic, id);
}

void MeshBuilder::box(Vec3 center, Vec3 h, Paint paint) {
    auto corner = [&](float x, float y, float z) { return center + Vec3(x * h.x, y * h.y, z * h.z); };
    // Each face listed counter-clockwise seen from outside.
    quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), paint);
    quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), paint);
    quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), paint);
    quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), paint);
    quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), paint);
    quad(corner(1, -1, -1), corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), paint);
}

void MeshBuilder::cylinder(Vec3 base, float r0, float r1, float height, int segments, Paint paint) {
    // Radii 0.5 and 0.45 over a height of 0.25 give 0.2. The height must not be zero.
    const float slope = (r0 - r1) / height; // a cone's side normal leans up by its slope
    const Vec3 top = base + Vec3(0, height, 0);
    const Vec3 down(0, -1, 0), up(0, 1, 0);
    // Four rings of vertices shared by neighbouring segments: the side's bottom and top, and the caps' rims.
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 d(std::cos(a), 0, std::sin(a));
        vertex(base + d * r0, d + Vec3(0, slope, 0), paint);
        vertex(top + d * r1, d + Vec3(0, slope, 0), paint);
        // The rim positions are repeated with cap normals, so that the edge between side and cap
        // is lit sharply.
        vertex(base + d * r0, down, paint);
        vertex(top + d * r1, up, paint);
    }
    const uint32_t bottomCenter = vertex(base, down, paint);
    const uint32_t topCenter = vertex(top, up, paint);
    // Relies on the loop above adding exactly four vertices per segment in ring order. The
    // remainder closes the seam: with 8 segments, i = 8 gives the vertices of i = 0.
    auto at = [&](int i, uint32_t ring) { return first + static_cast<uint32_t>(i % segments) * 4 + ring; };
    for (int i = 0; i < segments; ++i) {
        triangle(at(i, 0), at(i + 1, 0), at(i + 1, 1));
        triangle(at(i, 0), at(i + 1, 1), at(i, 1));
        triangle(bottomCenter, at(i + 1, 2), at(i, 2));
        triangle(topCenter, at(i, 3), at(i + 1, 3));
    }
}

void MeshBuilder::sphere(Vec3 center, Vec3 radii, int rings, int segments, Paint paint) {
    // Rows of vertices from the south pole to the north pole; a pole is one vertex.
    auto at = [&](int ring, int seg) {
        const float lat = -kTau / 4 + kTau / 2 * ring / rings;
        const float lon = kTau * seg / segments;
        const Vec3 unit(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        return unit;
    };
    // Dividing by the radii gives an ellipsoid's true normal direction, so no radius may be zero.
    auto add = [&](Vec3 unit) { return vertex(center + unit * radii, unit / radii, paint); };
    const uint32_t south = add(Vec3(0, -1, 0));
    const uint32_t north = add(Vec3(0, 1, 0));
    // The poles are kept apart from the rows, so `rings` must be at least 2; with exactly 2, both
    // pole fans share the single row and the inner loop adds nothing.
    std::vector<uint32_t> rows((rings - 1) * segments);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            rows[(r - 1) * segments + s] = add(at(r, s));
    auto row = [&](int r, int s) { return rows[(r - 1) * segments + (s % segments)]; };
    for (int s = 0; s < segments; ++s) {
        triangle(south, row(1, s), row(1, s + 1));
        triangle(north, row(rings - 1, s + 1), row(rings - 1, s));
        for (int r = 1; r < rings - 1; ++r) {
            triangle(row(r, s), row(r + 1, s), row(r + 1, s + 1));
            triangle(row(r, s), row(r + 1, s + 1), row(r, s + 1));
        }
    }
}

void MeshBuilder::prism(const std::vector<Vec2>& outline, float depth, Paint paint) {
    const float zf = depth * 0.5f, zb = -depth * 0.5f;
    const size_t n = outline.size();
    const uint32_t front0 = vertex(Vec3(outline[0], zf), Vec3(0, 0, 1), paint);
    const uint32_t back0 = vertex(Vec3(outline[0], zb), Vec3(0, 0, -1), paint);
    // Each cap is a fan from the first point, which is why the outline must be convex; five points
    // give three triangles per cap.
    for (size_t i = 1; i + 1 < n; ++i) {
        triangle(front0, vertex(Vec3(outline[i], zf), Vec3(0, 0, 1), paint),
                 vertex(Vec3(outline[i + 1], zf), Vec3(0, 0, 1), paint));
        triangle(back0, vertex(Vec3(outline[i + 1], zb), Vec3(0, 0, -1), paint),
                 vertex(Vec3(outline[i], zb), Vec3(0, 0, -1), paint));
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        // Side normals follow the outline's direction, so a clockwise outline would turn the sides
        // inward. Each side has its own four vertices, which keeps the edges sharp.
        quad(Vec3(a, zb), Vec3(b, zb), Vec3(b, zf), Vec3(a, zf), paint);
    }
}

} // namespace front
