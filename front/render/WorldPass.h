#pragma once
// WorldPass: the 3D part of a frame. It gathers every active Renderer (with its animator motion), the
// blob shadows under them and the particles of playing effects into batches by mesh and material, sorted,
// then draws each batch with one instanced call: opaque batches first, then shadows, then the see-through
// ones and the particles. All OpenGL state of the pass is set in `applyState`.
#include "front/render/CameraView.h"
#include "front/render/GpuMesh.h"
#include "front/render/MaterialLook.h"
#include "front/render/MeshLibrary.h"
#include "front/render/MotionTracks.h"
#include "front/render/ParticleBursts.h"
#include "front/render/ShaderProgram.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Renderer;
} // namespace engine

namespace front {

struct DrawStats;

class WorldPass {
public:
    WorldPass();
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    // Draws into the current viewport; the caller has set it and cleared depth.
    void draw(const engine::Scene& scene, const CameraView& view, DrawStats& stats);

private:
    enum class Kind { Lit, Shadow, Glow };
    enum class Stage { Opaque, Shadow, SeeThrough };
    struct Shape {
        std::unique_ptr<GpuMesh> gpu;
        engine::Vec2 shadow;
    };
    struct Batch {
        const Shape* shape = nullptr;
        MaterialLook look;
        Kind kind = Kind::Lit;
        std::vector<Instance> instances;
    };
    // Batches are kept from frame to frame (their buffers too) and drawn in key order.
    using BatchKey = std::tuple<Stage, std::string, std::string>; // stage, mesh, material

    const Shape& shape(const std::string& mesh);
    Batch& batch(Stage stage, const std::string& mesh, const std::string& material, Kind kind);
    void gatherRenderers(const engine::Scene& scene);
    void addShadow(const engine::Mat4& model, engine::Vec2 halfSize);
    void gatherParticles(const engine::Scene& scene);
    void applyState(Stage stage) const;
    void drawBatches(const CameraView& view, DrawStats& stats);

    ShaderProgram program_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::map<std::string, Shape, std::less<>> shapes_;
    std::map<BatchKey, Batch> batches_;
    std::vector<Instance> upload_;
    std::vector<engine::Renderer*> renderers_;
    std::vector<Particle> particles_;
    MotionTracks motions_;
    ParticleBursts bursts_;
};

} // namespace front
