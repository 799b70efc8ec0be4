#include "front/render/GameRenderer.h"

#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"
#include "front/FrontError.h"
#include "front/render/CameraView.h"
#include "front/render/FontLocator.h"
#include "front/render/UiPass.h"
#include "front/render/WorldPass.h"

#include <epoxy/gl.h>
#include <imgui.h>

namespace front {

namespace {
const engine::Vec4 kBars{0.05f, 0.04f, 0.04f, 1.0f};
const engine::Vec4 kBeyondTheShop{0.2f, 0.16f, 0.14f, 1.0f};

ImFont* loadFont() {
    ImGuiIO& io = ImGui::GetIO();
    // The first font is ImGui's default: keep its own for any overlay, and add the game's beside it.
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    const auto path = FontLocator::find("DejaVu Sans:bold", "DejaVuSans-Bold.ttf");
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    // Latin with its supplement (the multiplier's "\u00d7") and the arrows ("\u2192" between now and after).
    static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2190, 0x2193, 0};
    ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), UiPass::kFontPixels, &config, kGlyphs);
    if (!font) throw FrontError("the font file " + path.string() + " cannot be read");
    return font;
}
} // namespace

struct GameRenderer::Passes {
    WorldPass world;
    UiPass ui;
    explicit Passes(ImFont* font) : ui(font) {}
};

GameRenderer::GameRenderer() : passes_(std::make_unique<Passes>(loadFont())) {}
// Defined here because the unique_ptr can only delete Passes where that type is complete.
GameRenderer::~GameRenderer() = default;

void GameRenderer::clear(const Viewport& viewport) {
    // glClear obeys the scissor test, so a leftover rectangle would keep the bars from being
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, viewport.drawableWidth, viewport.drawableHeight);
    glClearColor(kBars.r, kBars.g, kBars.b, kBars.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With a drawable 2000 high, y 30 and height 1920, the bottom edge is 2000 - 30 - 1920 = 50.
    const int bottom = viewport.drawableHeight - viewport.y - viewport.height; // OpenGL counts from below
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, bottom, viewport.width, viewport.height);
    glClearColor(kBeyondTheShop.r, kBeyondTheShop.g, kBeyondTheShop.b, kBeyondTheShop.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(viewport.x, bottom, viewport.width, viewport.height);
}

void GameRenderer::draw(const engine::Scene& scene, const Viewport& viewport, ImDrawList& ui) {
    stats_ = {};
    clear(viewport);
    // Without a main camera the view stays empty: the world is skipped and the UI pass gets a null
    // view.
    std::optional<CameraView> view;
    if (const engine::Camera* camera = scene.mainCamera()) {
        view.emplace(*camera);
        passes_->world.draw(scene, *view, stats_);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, viewport.drawableWidth, viewport.drawableHeight);
    passes_->ui.draw(scene, viewport, view ? &*view : nullptr, ui);
    ++stats_.drawCalls; // ImGui draws the whole 2D layer's list at once
}

} // namespace front
