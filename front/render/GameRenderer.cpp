#include "front/render/GameRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

namespace front {

GameRenderer::GameRenderer() = default;
GameRenderer::~GameRenderer() = default;

// A placeholder until the world and UI passes land: bars black, the game area grey.
void GameRenderer::draw(const engine::Scene&, const Viewport& viewport, ImDrawList&) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.drawableHeight - viewport.y - viewport.height, viewport.width,
              viewport.height);
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    stats_ = {};
}

} // namespace front
