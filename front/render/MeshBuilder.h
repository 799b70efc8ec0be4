#pragma once
// MeshBuilder: closed solids (boxes, cylinders, cones, spheres, extruded outlines) added to one mesh, each
// placed by the current transform. Every solid is watertight and wound counter-clockwise seen from outside.
#include "front/render/MeshData.h"

#include <vector>

namespace front {

// How a part is coloured: `objectShare` 1 takes the object's colour, 0 keeps `own`; in between mixes them
// (a darker shade of the object's colour is own black with a share below 1).
struct Paint {
    engine::Vec3 own{1.0f};
    float objectShare = 1.0f;
    static Paint object() { return {engine::Vec3(1.0f), 1.0f}; }
    static Paint shade(float share) { return {engine::Vec3(0.0f), share}; }
    static Paint fixed(engine::Vec3 rgb) { return {rgb, 0.0f}; }
};

class MeshBuilder {
public:
    // Placement of the parts added next; `place` multiplies onto it until `reset`.
    void place(const engine::Mat4& transform) { transform_ = transform_ * transform; }
    void translate(engine::Vec3 by);
    void rotate(float degrees, engine::Vec3 axis);
    void reset() { transform_ = engine::Mat4(1.0f); }
    // Parts added next follow the object's part motion this much (0: they stay).
    void setMoves(float share) { moves_ = share; }

    void box(engine::Vec3 center, engine::Vec3 halfExtents, Paint paint);
    // Upright around y from `base`, `height` tall; radii at the bottom and top (a cone has a small top).
    void cylinder(engine::Vec3 base, float bottomRadius, float topRadius, float height, int segments,
                  Paint paint);
    void sphere(engine::Vec3 center, engine::Vec3 radii, int rings, int segments, Paint paint);
    // A convex outline in the x-y plane (counter-clockwise), extruded along z from -depth/2 to depth/2.
    void prism(const std::vector<engine::Vec2>& outline, float depth, Paint paint);

    const MeshData& mesh() const { return mesh_; }
    MeshData take() { return std::move(mesh_); }

private:
    uint32_t vertex(engine::Vec3 position, engine::Vec3 normal, Paint paint);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    void quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, Paint paint); // flat

    MeshData mesh_;
    engine::Mat4 transform_{1.0f};
    float moves_ = 0.0f;
};

} // namespace front
