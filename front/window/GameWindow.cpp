/*
 * Brings up SDL, the window, the OpenGL context and ImGui in that order, since each needs the one
 * before it, and takes them down in reverse. The flags and pointers record how far the opening
 * got, so the same close() serves a constructor that failed halfway and the destructor. After
 * construction the remaining methods are thin calls on the one SDL window.
 */
#include "front/window/GameWindow.h"

#include "front/FrontError.h"
#include "front/window/GlPlatform.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace front {

namespace {
// SDL returns an empty string when no error is set, so the fallback keeps the brackets in the
// messages from being empty.
std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}
} // namespace

GameWindow::GameWindow(const WindowOptions& options) {
    try {
        GlPlatform::checkDisplay();
        // SDL's own Ctrl-C handler turns the signal into a quit event: the game then saves as on close.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw FrontError("no display to open a window on (" + sdlError() +
                             "); set DISPLAY, or run under xvfb-run");
        sdlStarted_ = true;
        GlPlatform::checkVideoDriver();
        createWindow(options);
        createContext(options.vsync);
        createImGui();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so whatever was
        // already opened has to be released here. The exception already holds SDL's error text, so
        // closing SDL cannot change it.
        close();
        throw;
    }
}

GameWindow::~GameWindow() {
    close();
}

void GameWindow::createWindow(const WindowOptions& options) {
    // SDL reads the GL attributes when it makes the window and the context; set after
    // SDL_CreateWindow they would come too late for the window's pixel format.
    GlPlatform::requestContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // With ALLOW_HIGHDPI the drawable can have more pixels than the window has units: at a scale
    // of 2, a 540 x 960 window has a 1080 x 1920 drawable. That is why size() reports both.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) throw FrontError("the window cannot be made (" + sdlError() + ")");
}

void GameWindow::createContext(bool vsync) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw FrontError("no " + GlPlatform::contextName() + " (" + sdlError() + ")");
    if (SDL_GL_MakeCurrent(window_, context_) != 0)
        throw FrontError("the OpenGL context cannot be used (" + sdlError() + ")");
    GlPlatform::checkContext();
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
    // Set per back end, so that a failure of the OpenGL one below still shuts this one down.
    imguiSdlStarted_ = true;
    if (!ImGui_ImplOpenGL3_Init(GlPlatform::imguiShaderHeader()))
        throw FrontError("ImGui's OpenGL back end did not start");
    imguiGlStarted_ = true;
}

// The back ends go first, while the ImGui and OpenGL contexts they release their objects in still
// exist. Each flag and pointer is cleared, so a second call does nothing.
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
