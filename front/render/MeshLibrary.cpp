#include "front/render/MeshLibrary.h"

#include "front/render/MeshBuilder.h"

#include <cmath>
#include <functional>
#include <map>

namespace front {

using engine::Vec2;
using engine::Vec3;

namespace {

// The shared palette of parts that keep their own colour.
const Vec3 kSkin{0.96f, 0.78f, 0.62f};
const Vec3 kHair{0.32f, 0.2f, 0.12f};
const Vec3 kDark{0.12f, 0.11f, 0.12f};
const Vec3 kTrousers{0.24f, 0.24f, 0.3f};
const Vec3 kShoes{0.22f, 0.14f, 0.09f};
const Vec3 kGold{0.93f, 0.72f, 0.22f};
const Vec3 kLeather{0.42f, 0.24f, 0.12f};
const Vec3 kWood{0.5f, 0.32f, 0.18f};
const Vec3 kIron{0.28f, 0.28f, 0.31f};
const Vec3 kGlass{0.82f, 0.9f, 0.95f};
const Vec3 kFire{1.0f, 0.55f, 0.12f};

Paint own(Vec3 rgb) {
    return Paint::fixed(rgb);
}
Paint glow(Vec3 rgb) {
    return {rgb, -1.0f};
}

// A person: legs, shoes, a body in the object's colour, arms, hands, a head with hair and eyes.
MeshShape person() {
    MeshBuilder b;
    b.place(glm::scale(engine::Mat4(1.0f), Vec3(1.25f))); // a little larger than life, to read from afar
    for (float side : {-1.0f, 1.0f}) {
        b.cylinder({side * 0.13f, 0.06f, 0.0f}, 0.11f, 0.12f, 0.7f, 8, own(kTrousers));
        b.box({side * 0.13f, 0.05f, 0.05f}, {0.1f, 0.05f, 0.16f}, own(kShoes));
        b.cylinder({side * 0.41f, 0.72f, 0.0f}, 0.08f, 0.1f, 0.56f, 8, Paint::shade(0.8f));
        b.sphere({side * 0.42f, 0.7f, 0.02f}, Vec3(0.09f), 4, 6, own(kSkin));
    }
    b.cylinder({0, 0.7f, 0}, 0.3f, 0.35f, 0.6f, 12, Paint::object());
    b.sphere({0, 1.3f, 0}, {0.36f, 0.14f, 0.3f}, 4, 12, Paint::object());
    b.cylinder({0, 1.36f, 0}, 0.09f, 0.09f, 0.1f, 8, own(kSkin));
    b.sphere({0, 1.62f, 0}, Vec3(0.25f), 6, 12, own(kSkin));
    b.sphere({0, 1.7f, -0.03f}, {0.265f, 0.18f, 0.265f}, 4, 12, own(kHair));
    for (float side : {-1.0f, 1.0f})
        b.box({side * 0.09f, 1.63f, 0.23f}, {0.03f, 0.045f, 0.025f}, own(kDark));
    return {b.take(), {0.52f, 0.42f}};
}

// A sword lying flat along +x: blade with a point, guard, grip and pommel, centred on its origin.
MeshShape sword() {
    MeshBuilder b;
    b.place(glm::scale(engine::Mat4(1.0f), Vec3(1.35f))); // carried swords must read from afar
    b.translate({-0.3f, 0.04f, 0.0f});
    b.box({-0.02f, 0, 0}, {0.035f, 0.035f, 0.18f}, own(kGold));
    b.box({-0.15f, 0, 0}, {0.1f, 0.03f, 0.03f}, own(kLeather));
    b.sphere({-0.27f, 0, 0}, Vec3(0.05f), 6, 8, own(kGold));
    b.rotate(90.0f, {1, 0, 0}); // the outline is drawn in x-y; lay it flat
    b.prism({{0.0f, -0.06f}, {0.78f, -0.06f}, {0.95f, 0.0f}, {0.78f, 0.06f}, {0.0f, 0.06f}}, 0.035f,
            Paint::object());
    return {b.take(), {0.8f, 0.2f}};
}

// Rust and a crack on a broken blade: flakes lying on it.
MeshShape shard() {
    MeshBuilder b;
    b.place(glm::scale(engine::Mat4(1.0f), Vec3(1.35f))); // as the sword it lies on
    b.translate({-0.3f, 0.065f, 0.0f});
    b.rotate(90.0f, {1, 0, 0});
    b.prism({{0.22f, -0.05f}, {0.36f, -0.03f}, {0.3f, 0.05f}}, 0.012f, Paint::object());
    b.prism({{0.5f, 0.0f}, {0.62f, -0.045f}, {0.66f, 0.02f}, {0.56f, 0.05f}}, 0.012f, Paint::object());
    return {b.take(), {0.0f, 0.0f}};
}

// A box on its base: one unit, standing on the origin.
MeshShape box() {
    MeshBuilder b;
    b.box({0, 0.5f, 0}, Vec3(0.5f), Paint::object());
    return {b.take(), {0.55f, 0.55f}};
}

// A wooden crate of 1.2 units with darker frame boards along its edges.
MeshShape crate() {
    MeshBuilder b;
    const float h = 0.6f, t = 0.06f;
    b.box({0, h, 0}, Vec3(h - 0.02f), Paint::object());
    const Paint frame = Paint::shade(0.65f);
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 1.0f}) {
            b.box({u * (h - t), h, v * (h - t)}, {t, h, t}, frame);             // uprights
            b.box({0, h + u * (h - t), v * (h - t)}, {h, t, t}, frame);         // along x
            b.box({u * (h - t), h + v * (h - t), 0}, {t, t, h - 2 * t}, frame); // along z
        }
    b.box({0, h, h}, {h - t, 0.05f, 0.02f}, frame); // a board across the front
    return {b.take(), {0.7f, 0.7f}};
}

// A bar of raw metal.
MeshShape ingot() {
    MeshBuilder b;
    b.place(glm::scale(engine::Mat4(1.0f), Vec3(1.4f)));
    b.prism({{-0.24f, 0.0f}, {0.24f, 0.0f}, {0.18f, 0.15f}, {-0.18f, 0.15f}}, 0.24f, Paint::object());
    return {b.take(), {0.36f, 0.21f}};
}

// An anvil on a tree stump; its top face is 0.9 up, the horn points to +x.
MeshShape anvil() {
    MeshBuilder b;
    b.cylinder({0, 0, 0}, 0.5f, 0.45f, 0.25f, 16, own(kWood));
    b.box({0, 0.34f, 0}, {0.36f, 0.09f, 0.3f}, Paint::object());
    b.box({0, 0.53f, 0}, {0.18f, 0.1f, 0.15f}, Paint::object());
    b.box({-0.05f, 0.76f, 0}, {0.5f, 0.14f, 0.24f}, Paint::shade(1.15f));
    b.prism({{0.45f, 0.64f}, {1.0f, 0.86f}, {0.45f, 0.9f}}, 0.3f, Paint::shade(1.15f));
    b.box({-0.6f, 0.82f, 0}, {0.1f, 0.08f, 0.16f}, Paint::shade(1.15f));
    return {b.take(), {0.75f, 0.5f}};
}

// The smith's hammer, hanging above the anvil: a head and a handle to +x.
MeshShape hammer() {
    MeshBuilder b;
    b.box({0.34f, 0, 0}, {0.32f, 0.045f, 0.045f}, own(kLeather));
    b.box({0, 0, 0}, {0.12f, 0.16f, 0.17f}, Paint::object());
    return {b.take(), {0.2f, 0.2f}};
}

// A casting machine: cabinet, mould tray, two pillars and a beam carrying the press.
MeshShape machine() {
    MeshBuilder b;
    b.box({0, 0.45f, 0}, {0.75f, 0.45f, 0.6f}, Paint::object());
    b.box({0, 0.93f, 0}, {0.5f, 0.05f, 0.4f}, own(kIron));
    b.box({0, 0.45f, 0.61f}, {0.45f, 0.25f, 0.02f}, Paint::shade(1.3f));
    b.box({0.55f, 0.75f, 0.62f}, {0.08f, 0.08f, 0.02f}, glow({1.0f, 0.3f, 0.1f}));
    for (float side : {-1.0f, 1.0f})
        b.cylinder({side * 0.62f, 0.9f, 0}, 0.08f, 0.08f, 1.6f, 10, Paint::shade(0.8f));
    b.box({0, 2.55f, 0}, {0.75f, 0.1f, 0.2f}, Paint::shade(0.8f));
    return {b.take(), {0.85f, 0.7f}};
}

// The press head hanging from the machine's beam.
MeshShape press() {
    MeshBuilder b;
    b.box({0, 0, 0}, {0.42f, 0.1f, 0.32f}, Paint::object());
    b.cylinder({0, 0.1f, 0}, 0.06f, 0.06f, 0.45f, 8, own(kIron));
    return {b.take(), {0.0f, 0.0f}};
}

// A brick furnace with a glowing mouth at the front and a chimney behind.
MeshShape forge() {
    MeshBuilder b;
    b.box({0, 0.85f, 0}, {1.1f, 0.85f, 0.95f}, Paint::object());
    b.box({0, 1.76f, 0}, {1.2f, 0.08f, 1.05f}, Paint::shade(0.7f));
    b.box({0, 0.62f, 0.96f}, {0.5f, 0.34f, 0.02f}, glow(kFire));
    b.box({0, 0.2f, 1.0f}, {0.7f, 0.06f, 0.08f}, Paint::shade(0.6f));
    b.box({0.45f, 2.4f, -0.35f}, {0.28f, 0.6f, 0.28f}, Paint::shade(0.8f));
    return {b.take(), {1.3f, 1.15f}};
}

// A shelf with two boards, open to -z where the customers stand and open on top; its back is low, so
// what stands on the top board shows from behind and above too.
MeshShape shelf() {
    MeshBuilder b;
    b.box({0, 0.55f, 0.3f}, {2.1f, 0.55f, 0.05f}, Paint::object());
    for (float side : {-1.0f, 1.0f})
        b.box({side * 2.1f, 0.95f, 0}, {0.07f, 0.95f, 0.35f}, Paint::shade(0.8f));
    for (float y : {0.6f, 1.15f})
        b.box({0, y - 0.04f, 0}, {2.1f, 0.04f, 0.35f}, Paint::shade(1.15f));
    return {b.take(), {2.2f, 0.5f}};
}

// A board on two legs.
MeshShape sign() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f})
        b.cylinder({side * 0.45f, 0, 0}, 0.04f, 0.04f, 0.75f, 8, own(kWood));
    b.box({0, 0.95f, 0}, {0.65f, 0.28f, 0.05f}, Paint::object());
    b.box({0, 0.95f, 0.051f}, {0.55f, 0.05f, 0.005f}, Paint::shade(0.45f));
    return {b.take(), {0.6f, 0.2f}};
}

// A table on four legs.
MeshShape table() {
    MeshBuilder b;
    b.box({0, 0.95f, 0}, {0.95f, 0.05f, 0.55f}, Paint::object());
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.box({x * 0.85f, 0.45f, z * 0.45f}, {0.05f, 0.45f, 0.05f}, Paint::shade(0.8f));
    return {b.take(), {1.0f, 0.6f}};
}

// A service counter: body, a lighter top and a front panel.
MeshShape counter() {
    MeshBuilder b;
    b.box({0, 0.5f, 0}, {1.2f, 0.5f, 0.4f}, Paint::object());
    b.box({0, 1.03f, 0}, {1.3f, 0.04f, 0.48f}, Paint::shade(1.35f));
    b.box({0, 0.5f, 0.41f}, {1.05f, 0.35f, 0.01f}, Paint::shade(0.75f));
    return {b.take(), {1.35f, 0.55f}};
}

// A sliding double door in its frame, six units wide: the leaves part along x as it opens.
MeshShape door() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f})
        b.box({side * 3.0f, 1.6f, 0}, {0.18f, 1.6f, 0.25f}, Paint::shade(0.7f));
    b.box({0, 3.3f, 0}, {3.2f, 0.15f, 0.25f}, Paint::shade(0.7f));
    for (float side : {-1.0f, 1.0f}) {
        b.setMoves(side);
        b.box({side * 1.42f, 1.55f, 0}, {1.4f, 1.55f, 0.06f}, Paint::object());
        b.box({side * 1.42f, 2.2f, 0.07f}, {1.1f, 0.55f, 0.01f}, own(kGlass));
        b.box({side * 0.25f, 1.4f, 0.1f}, {0.04f, 0.25f, 0.04f}, own(kGold));
    }
    return {b.take(), {3.2f, 0.4f}};
}

// A potion: a round bottle in the object's colour with a glass neck and a cork.
MeshShape bottle() {
    MeshBuilder b;
    b.place(glm::scale(engine::Mat4(1.0f), Vec3(1.5f))); // a potion must show in a hand and on the shelf
    b.sphere({0, 0.15f, 0}, Vec3(0.15f), 8, 12, Paint::object());
    b.cylinder({0, 0.26f, 0}, 0.05f, 0.04f, 0.12f, 8, own(kGlass));
    b.cylinder({0, 0.38f, 0}, 0.045f, 0.045f, 0.06f, 8, own(kLeather));
    return {b.take(), {0.24f, 0.24f}};
}

// A bank note, and a bundle of them with a paper band.
MeshShape bill() {
    MeshBuilder b;
    b.box({0, 0.012f, 0}, {0.25f, 0.012f, 0.12f}, Paint::object());
    b.box({0, 0.013f, 0}, {0.06f, 0.012f, 0.08f}, Paint::shade(1.4f));
    return {b.take(), {0.26f, 0.13f}};
}
MeshShape bills() {
    MeshBuilder b;
    b.box({0, 0.09f, 0}, {0.28f, 0.09f, 0.14f}, Paint::object());
    b.box({0, 0.09f, 0}, {0.05f, 0.095f, 0.145f}, own({0.95f, 0.92f, 0.8f}));
    return {b.take(), {0.3f, 0.16f}};
}

// Floor boards across a unit square (the renderer's scale stretches it over the floor), top at 0.05.
MeshShape plane() {
    MeshBuilder b;
    const int boards = 17;
    for (int i = 0; i < boards; ++i) {
        const float w = 1.0f / boards;
        const float shade = (i % 3 == 0) ? 0.8f : (i % 3 == 1 ? 0.88f : 0.84f);
        b.box({-0.5f + w * (i + 0.5f), 0, 0}, {w * 0.5f - 0.0015f, 0.05f, 0.5f}, Paint::shade(shade));
    }
    b.box({0, -0.01f, 0}, {0.5f, 0.035f, 0.5f}, Paint::shade(0.55f)); // the gaps between the boards
    return {b.take(), {0.0f, 0.0f}};
}

// Tiles over a unit square, in two shades.
MeshShape floorTiles() {
    MeshBuilder b;
    const int n = 5;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float w = 1.0f / n;
            b.box({-0.5f + w * (i + 0.5f), 0.03f, -0.5f + w * (j + 0.5f)}, {w * 0.46f, 0.03f, w * 0.46f},
                  Paint::shade((i + j) % 2 ? 0.85f : 1.0f));
        }
    return {b.take(), {0.0f, 0.0f}};
}

// A wall one unit wide and high along x (the renderer's scale stretches it): plaster over a wooden
// panel, with a rail on top.
MeshShape wall() {
    MeshBuilder b;
    b.box({0, 0.5f, 0}, {0.5f, 0.5f, 0.15f}, Paint::object());
    b.box({0, 0.12f, 0.01f}, {0.5f, 0.12f, 0.16f}, own(kWood));
    b.box({0, 0.245f, 0.01f}, {0.5f, 0.008f, 0.18f}, Paint::shade(0.6f));
    b.box({0, 0.99f, 0}, {0.5f, 0.01f, 0.2f}, own(kWood));
    return {b.take(), {0.0f, 0.0f}};
}

// A window in a wall: a wooden frame with a cross bar around glass that shows the daylight outside.
MeshShape window() {
    MeshBuilder b;
    const Vec3 daylight{0.72f, 0.86f, 0.98f};
    b.box({0, 0, 0}, {2.0f, 1.6f, 0.05f}, glow(daylight));
    for (float side : {-1.0f, 1.0f}) {
        b.box({side * 2.05f, 0, 0.05f}, {0.15f, 1.75f, 0.1f}, Paint::object());
        b.box({0, side * 1.65f, 0.05f}, {2.2f, 0.12f, 0.1f}, Paint::object());
    }
    b.box({0, 0, 0.06f}, {0.06f, 1.6f, 0.06f}, Paint::object());
    b.box({0, 0, 0.06f}, {2.0f, 0.06f, 0.06f}, Paint::object());
    b.box({0, -1.85f, 0.2f}, {2.3f, 0.08f, 0.25f}, Paint::shade(1.2f)); // the sill
    return {b.take(), {0.0f, 0.0f}};
}

// What stands for something not built yet, or a shape nobody made: a frame of bars with a marked top.
MeshShape placeholder() {
    MeshBuilder b;
    const float h = 0.5f, t = 0.05f;
    b.box({0, h, 0}, Vec3(h - 0.06f), Paint::shade(0.8f));
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 1.0f}) {
            b.box({u * (h - t), h, v * (h - t)}, {t, h, t}, Paint::object());
            b.box({0, h + u * (h - t), v * (h - t)}, {h, t, t}, Paint::object());
            b.box({u * (h - t), h + v * (h - t), 0}, {t, t, h - 2 * t}, Paint::object());
        }
    return {b.take(), {0.55f, 0.55f}};
}

using Builder = MeshShape (*)();
const std::map<std::string, Builder, std::less<>>& builders() {
    static const std::map<std::string, Builder, std::less<>> all = {
        {"anvil", anvil},
        {"bill", bill},
        {"bills", bills},
        {"blade", sword},
        {"bottle", bottle},
        {"box", box},
        {"capsule", person},
        {"counter", counter},
        {"crate", crate},
        {"door", door},
        {"floor-tiles", floorTiles},
        {"forge", forge},
        {"hammer", hammer},
        {"ingot", ingot},
        {"machine", machine},
        {"placeholder", placeholder},
        {"plane", plane},
        {"press", press},
        {"shard", shard},
        {"shelf", shelf},
        {"sign", sign},
        {"table", table},
        {"wall", wall},
        {"window", window},
    };
    return all;
}

} // namespace

bool MeshLibrary::has(std::string_view name) {
    return builders().count(name) > 0;
}

MeshShape MeshLibrary::build(std::string_view name) {
    auto it = builders().find(name);
    return it == builders().end() ? placeholder() : it->second();
}

const std::vector<std::string>& MeshLibrary::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const auto& [name, _] : builders())
            out.push_back(name);
        return out;
    }();
    return all;
}

MeshShape MeshLibrary::shadowDisc() {
    // A flat disc of unit radius facing up, a fan of few triangles: dozens are drawn every frame, and the
    // shader fades each from its middle out. Only its top is ever seen, so it has no underside.
    MeshData disc;
    constexpr int kSegments = 14;
    disc.vertices.push_back({Vec3(0.0f), Vec3(0, 1, 0), engine::Vec4(0, 0, 0, 0), 0.0f});
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        disc.vertices.push_back(
            {Vec3(std::cos(a), 0, std::sin(a)), Vec3(0, 1, 0), engine::Vec4(0, 0, 0, 0), 0.0f});
    }
    for (uint32_t i = 0; i < kSegments; ++i) // counter-clockwise seen from above
        disc.indices.insert(disc.indices.end(), {0u, 1u + (i + 1) % kSegments, 1u + i});
    return {disc, {0.0f, 0.0f}};
}

MeshShape MeshLibrary::particle(std::string_view look) {
    MeshBuilder b;
    if (look == "coins") {
        b.cylinder({0, -0.02f, 0}, 0.12f, 0.12f, 0.04f, 12, Paint::object());
    } else if (look == "puff") {
        b.sphere({0, 0, 0}, Vec3(0.25f), 6, 10, Paint::object());
    } else {
        b.box({0, 0, 0}, Vec3(0.05f), Paint::object());
    }
    return {b.take(), {0.0f, 0.0f}};
}

} // namespace front
