/*
 * Draws the 3D scene with instancing: objects with the same stage, mesh and material share a batch
 * and one draw call. draw empties the batches, gathers renderers with their shadows and then
 * particles into them, and finally uploads the instances as one array and draws it batch by batch.
 * Meshes are built on first use and kept by name, as are the batches, so later frames mostly
 * refill existing storage. A GL context must be current from construction to destruction.
 */
#include "front/render/WorldPass.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "front/render/GameRenderer.h"

#include <algorithm>

namespace front {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// The world shader. Each vertex mixes its own paint with the object's colour and is lit there (a warm
// key light, a sky and floor ambient, a highlight on shiny materials, a faint rim): the shapes are flat
// faced or small, so lighting per vertex looks the same as per pixel and leaves a software renderer's
// pixels cheap. A shadow fades from its middle out; a glow ignores the light.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPaint;
layout(location = 3) in float aMoves;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColour;
layout(location = 9) in vec4 iPartMotion;
uniform mat4 uViewProjection;
uniform mediump int uKind; // 0 lit, 1 shadow, 2 glow (one precision in both stages, as ES asks)
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uMaterial; // specular, shininess, glow
out vec4 vColour;
out vec2 vLocal;
void main() {
    vec4 world = iModel * vec4(aPosition + aMoves * iPartMotion.xyz, 1.0);
    gl_Position = uViewProjection * world;
    vLocal = aPosition.xz;
    float share = clamp(aPaint.a, 0.0, 2.0);
    vec3 base = aPaint.rgb * (1.0 - share) + iColour.rgb * share;
    vColour = vec4(base, iColour.a);
    if (uKind != 0) return;
    if (aPaint.a < 0.0) {
        vColour.rgb = aPaint.rgb * 1.1; // a part that glows of its own
        return;
    }
    // Scale without shear: dividing by the squared axis lengths gives the inverse transpose.
    vec3 axes = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                     dot(iModel[2].xyz, iModel[2].xyz));
    vec3 n = normalize(mat3(iModel) * (aNormal / max(axes, vec3(1e-8))));
    vec3 v = normalize(uEye - world.xyz);
    float key = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(vec3(0.3, 0.26, 0.26), vec3(0.42, 0.44, 0.52), n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + vec3(1.0, 0.92, 0.8) * key * 0.68);
    if (uMaterial.x > 0.1) lit += vec3(pow(max(dot(n, normalize(uToLight + v)), 0.0), uMaterial.y) * uMaterial.x);
    float edge = 1.0 - max(dot(n, v), 0.0);
    lit += vec3(edge * edge * edge * 0.12);
    vColour.rgb = mix(lit, base * 1.15, uMaterial.z);
}
)";

// For a shadow, the distance from the mesh's own origin sets the fade: full strength within 0.35,
// nothing from 1.0 outwards. Lit and glowing shapes already have their final colour from the
// vertices.
const char* kFragmentShader = R"(
in vec4 vColour;
in vec2 vLocal;
uniform mediump int uKind;
out vec4 fragColour;
void main() {
    if (uKind == 1) {
        fragColour = vec4(0.08, 0.05, 0.04, vColour.a * (1.0 - smoothstep(0.35, 1.0, length(vLocal))));
        return;
    }
    fragColour = vColour;
}
)";

const Vec3 kToLight = glm::normalize(Vec3(-0.45f, 1.0f, 0.55f));
constexpr float kShadowLift = 0.07f; // above the floor boards and tiles
constexpr float kShadowStrength = 0.5f;

// The batch name of a particle look ("particle:sparks"), made once per look.
const std::string& particleMesh(std::string_view look) {
    // The transparent comparison lets a string_view be looked up without building a string for
    // each particle.
    static const std::map<std::string, std::string, std::less<>> names = [] {
        std::map<std::string, std::string, std::less<>> m;
        for (std::string_view l : ParticleBursts::looks())
            m.emplace(std::string(l), "particle:" + std::string(l));
        return m;
    }();
    auto it = names.find(look);
    // An unknown look uses the puff, so that name has to stay in ParticleBursts::looks(). The
    // reference stays valid because the map is static and never changes.
    return it != names.end() ? it->second : names.find("puff")->second;
}

} // namespace

WorldPass::WorldPass() : program_(kVertexShader, kFragmentShader) {
    glGenBuffers(1, &instanceBuffer_);
}

WorldPass::~WorldPass() {
    // The meshes were built on the instance buffer, so they are released before it is deleted.
    shapes_.clear();
    glDeleteBuffers(1, &instanceBuffer_);
}

const WorldPass::Shape& WorldPass::shape(const std::string& mesh) {
    auto it = shapes_.find(mesh);
    if (it != shapes_.end()) return it->second;
    // The name's prefix chooses the builder: "particle:sparks" loses its first 9 characters and
    // asks for the particle "sparks", while a name without a special meaning goes to the general
    // library.
    MeshShape built = mesh == "shadow"                  ? MeshLibrary::shadowDisc()
                      : mesh.rfind("particle:", 0) == 0 ? MeshLibrary::particle(mesh.substr(9))
                                                        : MeshLibrary::build(mesh);
    Shape s{std::make_unique<GpuMesh>(built.mesh, instanceBuffer_), built.shadow};
    return shapes_.emplace(mesh, std::move(s)).first->second;
}

WorldPass::Batch& WorldPass::batch(Stage stage, const std::string& mesh, const std::string& material,
                                   Kind kind) {
    auto [it, isNew] = batches_.try_emplace(BatchKey{stage, mesh, material});
    Batch& b = it->second;
    if (isNew) {
        // The batch keeps this pointer across frames, so an entry in shapes_ must neither move nor
        // be removed while batches refer to it. Look and kind are also fixed here: a later call
        // with the same key does not change them.
        b.shape = &shape(mesh);
        b.look = MaterialLook::of(material);
        b.kind = kind;
    }
    return b;
}

void WorldPass::gatherRenderers(const engine::Scene& scene) {
    scene.findAll(renderers_);
    for (const engine::Renderer* r : renderers_) {
        if (!r->enabled()) continue;
        const engine::Node& node = r->node();
        const Motion motion = motions_.motionOf(node);
        // Read from right to left: the mesh is scaled, then moved by the animation in the object's
        // own space, then placed in the world. The renderer's scale therefore does not enlarge the
        // motion.
        const Mat4 model = node.localToWorld() * motion.offset * glm::scale(Mat4(1.0f), r->scale);
        // Alpha below 0.99 moves the object to the blended stage, which tests depth but does not
        // write it.
        const Stage stage = r->color.a < 0.99f ? Stage::SeeThrough : Stage::Opaque;
        Batch& b = batch(stage, r->mesh, r->material, Kind::Lit);
        // A material with its own colour replaces the renderer's, but the alpha still comes from
        // the renderer, so fading works for both.
        const Vec4 colour = b.look.colour ? Vec4(*b.look.colour, r->color.a) : r->color;
        b.instances.push_back({model, colour, motion.partMotion});
        // The shadow gets the animated model, so an object that bobs upwards also lightens and
        // widens its shadow.
        if (b.shape->shadow.x > 0.0f) addShadow(model, b.shape->shadow);
    }
}

void WorldPass::addShadow(const Mat4& model, engine::Vec2 halfSize) {
    // Laid flat on the floor under the object, turned with it, fainter the higher it is.
    const Vec3 at(model[3]);
    // Dropping the y parts keeps the turn and scale on the floor. An axis that points straight up
    // leaves no length to lay out, and such an object gets no shadow.
    Vec3 ax(model[0].x, 0, model[0].z), az(model[2].x, 0, model[2].z);
    if (glm::length(ax) < 1e-4f || glm::length(az) < 1e-4f) return;
    const float height = std::max(at.y, 0.0f);
    // On the floor the factor is capped at 1 and the alpha is 0.5. At height 1.5 it is 0.7, giving
    // 0.35, and from 2.85 upwards it stays at 0.25, giving 0.125.
    const float strength = kShadowStrength * std::clamp(1.2f - height / 3.0f, 0.25f, 1.0f);
    const float spread = 1.0f + height * 0.08f;
    Mat4 m(1.0f);
    m[0] = Vec4(ax * halfSize.x * spread, 0);
    m[2] = Vec4(az * halfSize.y * spread, 0);
    // The height is fixed near the floor whatever the object's own height, and only its x and z
    // are followed.
    m[3] = Vec4(at.x, kShadowLift, at.z, 1);
    batch(Stage::Shadow, "shadow", "", Kind::Shadow)
        .instances.push_back({m, Vec4(0, 0, 0, strength), Vec4(0)});
}

void WorldPass::gatherParticles(const engine::Scene& scene) {
    // gather appends to the list, so last frame's particles have to go first.
    particles_.clear();
    bursts_.gather(scene, particles_);
    for (const Particle& p : particles_) {
        // Scaled and spun about its own centre before it is moved into place. The spin axis leans
        // a little off vertical, so a turning particle also tumbles.
        const Mat4 model = glm::scale(
            glm::rotate(glm::translate(Mat4(1.0f), p.position), glm::radians(p.spin), Vec3(0.3f, 1, 0.2f)),
            Vec3(p.size));
        batch(Stage::SeeThrough, particleMesh(p.look), "", Kind::Glow)
            .instances.push_back({model, p.colour, Vec4(0)});
    }
}

void WorldPass::applyState(Stage stage) const {
    // The camera mirrors z (see CameraView), so outside faces reach the screen clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (stage == Stage::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended shapes are still hidden by solid ones in front of them, but write no depth, so
        // they do not cut holes in each other where they overlap.
        glDepthMask(GL_FALSE);
        if (stage == Stage::Shadow) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the shadow slightly towards the viewer in depth, in addition to its lift, so
            // it does not flicker against the floor.
            glPolygonOffset(-1.0f, -1.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

void WorldPass::drawBatches(const CameraView& view, DrawStats& stats) {
    upload_.clear();
    // Packs the instances in the order of batches_. The drawing loop below walks the same map in
    // the same order, and its running offset depends on that.
    for (const auto& [key, b] : batches_)
        upload_.insert(upload_.end(), b.instances.begin(), b.instances.end());
    if (upload_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Grows to twice the need, so 600 instances in a smaller buffer make room for 1200 and small
    // increases do not reallocate. The buffer keeps its name, so vertex arrays that refer to it
    // remain valid.
    if (upload_.size() > instanceCapacity_) {
        instanceCapacity_ = upload_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
                    upload_.data());

    glUseProgram(program_.id());
    const Mat4 viewProjection = view.viewProjection();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    const Vec3 eye = view.eye();
    glUniform3f(program_.uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(program_.uniform("uToLight"), kToLight.x, kToLight.y, kToLight.z);
    const GLint kindAt = program_.uniform("uKind"), materialAt = program_.uniform("uMaterial");

    // Counts the instances already drawn. Batches of 3, 0 and 5 start at 0 and 3, with the empty
    // one skipped.
    int first = 0;
    std::optional<Stage> current;
    for (const auto& [key, b] : batches_) {
        const int count = static_cast<int>(b.instances.size());
        if (count == 0) continue;
        const Stage stage = std::get<0>(key);
        // State is set only when the stage differs from the batch before; the empty optional makes
        // the first batch set it too.
        if (stage != current) applyState(stage);
        current = stage;
        glUniform1i(kindAt, static_cast<int>(b.kind));
        glUniform3f(materialAt, b.look.specular, b.look.shininess, b.look.glow);
        b.shape->gpu->drawInstanced(first, count);
        first += count;
        ++stats.drawCalls;
        stats.instances += count;
    }
    glBindVertexArray(0);
    // A blended last stage leaves depth writes off, and a depth clear obeys that mask, so the next
    // frame's clear would do nothing without this.
    glDepthMask(GL_TRUE);
}

void WorldPass::draw(const engine::Scene& scene, const CameraView& view, DrawStats& stats) {
    // Only the instances are cleared. The batches stay with their shapes, looks and reserved
    // memory, and one left empty this frame is skipped when drawing.
    for (auto& [key, b] : batches_)
        b.instances.clear();
    // gatherRenderers asks for the motions, so it has to run between beginFrame and endFrame.
    motions_.beginFrame(scene.time());
    gatherRenderers(scene);
    gatherParticles(scene);
    motions_.endFrame();
    drawBatches(view, stats);
}

} // namespace front
