/*
 * Uploads a mesh once and draws many copies of it in one call. The constructor records the
 * per-vertex attributes and the index buffer in the vertex array; drawInstanced sets the
 * per-instance attributes anew each time, as each batch starts elsewhere in the shared buffer.
 * That buffer must hold the batch's instances by the time of the draw, and it is not deleted here.
 * Construction, drawing and destruction need a current OpenGL context.
 */
#include "front/render/GpuMesh.h"

#include <cstddef>

namespace front {

namespace {
// Attribute locations shared with the world shader.
enum : GLuint {
    kPosition = 0,
    kNormal = 1,
    kPaint = 2,
    kMoves = 3,
    // A matrix takes one location per column, 4 to 7, so the colour starts at 8.
    kModel = 4,
    kColour = 8,
    kPartMotion = 9
};

// While a buffer is bound to GL_ARRAY_BUFFER, OpenGL reads the pointer argument as a byte offset
// into it.
void* offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}
} // namespace

GpuMesh::GpuMesh(const MeshData& mesh, GLuint instanceBuffer)
    : instanceBuffer_(instanceBuffer), indexCount_(static_cast<GLsizei>(mesh.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kPaint);
    glVertexAttribPointer(kPaint, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, paint)));
    glEnableVertexAttribArray(kMoves);
    glVertexAttribPointer(kMoves, 1, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, moves)));
    // The vertex array remembers this binding, so it must stay bound here; drawing then needs no
    // index buffer bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::drawInstanced(int first, int count) const {
    glBindVertexArray(vertexArray_);
    // The instance attributes point at this batch's stretch of the shared buffer (ES 3.0 has no base
    // instance, so the offset goes into the pointers).
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    // With 96-byte instances (64 for the matrix, 16 for each vector), first 10 gives byte 960, and
    // its colour lies at 1024.
    const size_t base = static_cast<size_t>(first) * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModel + column);
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(Instance, model) + column * sizeof(engine::Vec4)));
        // Divisor 1 moves on once per instance; with 0 each vertex would read another object's
        // matrix.
        glVertexAttribDivisor(kModel + column, 1);
    }
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(Instance, colour)));
    glVertexAttribDivisor(kColour, 1);
    glEnableVertexAttribArray(kPartMotion);
    glVertexAttribPointer(kPartMotion, 4, GL_FLOAT, GL_FALSE, stride,
                          offset(base + offsetof(Instance, partMotion)));
    glVertexAttribDivisor(kPartMotion, 1);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace front
