#include "front/window/GameWindow.h"

#include "front/FrontError.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

namespace front {

namespace {
std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}
} // namespace

// Said before SDL goes looking: its search would print the display libraries' own complaints first.
void GameWindow::refuseMissingDisplay() {
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        throw FrontError("no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
                         "(run under xvfb-run, or name a driver in SDL_VIDEODRIVER)");
    // With an X display named, X it is: should it fail, SDL's reason is told instead of a silent fallback.
    if (!set("SDL_VIDEODRIVER") && set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// With no display SDL falls back on drivers that draw where nobody sees (offscreen, dummy); the player
// would face a game running in the dark. Those are used only when asked for by name (tests do).
void GameWindow::refuseInvisibleDrivers() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        throw FrontError("no display to open a window on (set DISPLAY, or run under xvfb-run)");
}

GameWindow::GameWindow(const WindowOptions& options) {
    try {
        refuseMissingDisplay();
        // SDL's own Ctrl-C handler turns the signal into a quit event: the game then saves as on close.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw FrontError("no display to open a window on (" + sdlError() +
                             "); set DISPLAY, or run under xvfb-run");
        sdlStarted_ = true;
        refuseInvisibleDrivers();
        createWindow(options);
        createContext(options.vsync);
        createImGui();
    } catch (...) {
        close();
        throw;
    }
}

GameWindow::~GameWindow() {
    close();
}

void GameWindow::createWindow(const WindowOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) throw FrontError("the window cannot be made (" + sdlError() + ")");
}

void GameWindow::createContext(bool vsync) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw FrontError("no OpenGL 3.3 core context (" + sdlError() + ")");
    if (SDL_GL_MakeCurrent(window_, context_) != 0)
        throw FrontError("the OpenGL context cannot be used (" + sdlError() + ")");
    const int version = epoxy_gl_version();
    if (version < 33 || epoxy_is_desktop_gl() == 0)
        throw FrontError("OpenGL 3.3 core is needed; the driver offers " + std::to_string(version / 10) +
                         "." + std::to_string(version % 10));
    // Under some drivers a swap interval is not supported; the loop still runs, only unthrottled.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void GameWindow::createImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imguiStarted_ = true;
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini left in the player's working directory
    ImGui::GetIO().LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_))
        throw FrontError("ImGui's SDL back end did not start");
    imguiSdlStarted_ = true;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core"))
        throw FrontError("ImGui's OpenGL back end did not start");
    imguiGlStarted_ = true;
}

void GameWindow::close() {
    if (imguiGlStarted_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdlStarted_) ImGui_ImplSDL2_Shutdown();
    if (imguiStarted_) ImGui::DestroyContext();
    imguiGlStarted_ = imguiSdlStarted_ = imguiStarted_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

unsigned GameWindow::id() const {
    return SDL_GetWindowID(window_);
}

WindowSize GameWindow::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    SDL_GL_GetDrawableSize(window_, &s.drawableWidth, &s.drawableHeight);
    return s;
}

void GameWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void GameWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace front
