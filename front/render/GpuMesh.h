#pragma once
// GpuMesh: one mesh in vertex and index buffers, with a vertex array that also reads the per-object
// (instance) attributes from a shared instance buffer: the object's matrix, colour and part motion.
#include "front/render/MeshData.h"

#include <epoxy/gl.h>

namespace front {

// What one drawn object adds to its batch.
struct Instance {
    engine::Mat4 model;
    engine::Vec4 colour;
    engine::Vec4 partMotion{0.0f}; // object-space offset of the parts that move (a door's leaves)
};

class GpuMesh {
public:
    GpuMesh(const MeshData& mesh, GLuint instanceBuffer);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws `count` instances taken from the instance buffer starting at instance `first`.
    void drawInstanced(int first, int count) const;

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

} // namespace front
