// One displayed frame of the hour-one shop (four counters, three clerks, a cash taker), at 540 x 960:
// the game's step plus the whole drawing (world, user interface, ImGui's draw), finished on the GPU, the
// way `smithyard play` shows a frame. The shop is first played for an hour headless by the greedy player
// on a save of its own in memory, as `smithyard run --minutes 60` plays a fresh one. Needs a display: the
// one there is, else SDL's offscreen driver (Mesa's software OpenGL); without either it skips, saying so.
#include "apps/smithyard/players/Persona.h"
#include "apps/smithyard/session/ShopSession.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "front/render/GameRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A hidden window with an OpenGL 3.3 core context and ImGui on it.
class Display {
public:
    static std::unique_ptr<Display> open(std::string& why) {
        auto display = std::unique_ptr<Display>(new Display);
        if (display->tryOpen()) return display;
        display.reset();
        // No display of the machine's: Mesa's software renderer without X.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        display.reset(new Display);
        if (display->tryOpen()) return display;
        why = "no display and no offscreen OpenGL 3.3: " + std::string(SDL_GetError());
        return nullptr;
    }
    ~Display() {
        if (imgui_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SDL_Window* window() const { return window_; }

private:
    Display() = default;
    bool tryOpen() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("smithyard bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return false;
        SDL_GL_SetSwapInterval(0);
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr; // leaves no imgui.ini behind
        ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        imgui_ = true;
        return true;
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imgui_ = false;
};

struct HourOneShop {
    HourOneShop() {
        session = smithyard::ShopSession::openOn(
            engine::ContentLoader::readJsonFile(std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" /
                                                "shop.json"),
            store);
        scene = &session->scene();
        for (long i = 0; i < 3600L * 60; ++i)
            frame();
    }
    void frame() {
        persona->act(*scene);
        scene->step(1.0f / 60);
    }
    engine::MemoryStore store;
    std::unique_ptr<smithyard::ShopSession> session;
    engine::Scene* scene = nullptr;
    std::unique_ptr<smithyard::Persona> persona = smithyard::Persona::make(smithyard::PersonaKind::Greedy);
};

void BM_HourOneShopFrame(benchmark::State& state) {
    std::string why;
    auto display = Display::open(why);
    if (!display) {
        state.SkipWithError(why.c_str());
        return;
    }
    HourOneShop shop;
    front::GameRenderer renderer;
    front::Viewport viewport{0, 0, kWidth, kHeight, kWidth, kHeight};
    std::vector<double> milliseconds;
    front::DrawStats stats;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shop.frame();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        renderer.draw(*shop.scene, viewport, *ImGui::GetBackgroundDrawList());
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish(); // the offscreen driver's swap does not wait for the picture
        SDL_GL_SwapWindow(display->window());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        milliseconds.push_back(ms);
        stats = renderer.stats();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["objects_drawn"] = stats.instances;
}
BENCHMARK(BM_HourOneShopFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

} // namespace
