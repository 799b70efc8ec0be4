#pragma once
// GameWindow: the SDL2 window with its OpenGL context (3.3 core through libepoxy; WebGL2 in the browser) and
// the ImGui context with its SDL2 and OpenGL3 back ends. Everything that can fail here fails in the
// constructor with a FrontError that says what was missing (a display, OpenGL 3.3, the window itself);
// nothing is half made.
#include "front/window/Letterbox.h"

#include <string>

struct SDL_Window;

namespace front {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Smithyard";
};

class GameWindow {
public:
    explicit GameWindow(const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    unsigned id() const;
    WindowSize size() const; // window and drawable sizes now
    void resize(int width, int height);
    void swap();

private:
    void createWindow(const WindowOptions& options);
    void createContext(bool vsync);
    void createImGui();
    void close();

    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imguiStarted_ = false;
    bool imguiSdlStarted_ = false;
    bool imguiGlStarted_ = false;
};

} // namespace front
