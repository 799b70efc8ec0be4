#pragma once
// PlayLoop: the window's frame loop. Each displayed frame it reads SDL's events (a scripted session pushes
// its events into the same queue first), hands them to ImGui and the layers, turns the rest into the game's
// pointer input, runs the game's fixed 60 Hz steps, draws the frame and swaps. Esc or closing the window
// ends it; losing focus or being minimised saves the store, as a phone app does going to the background.
//
// A scripted session (`frames > 0`) shows exactly that many frames with one step each (times the speed),
// whatever the wall clock says, so the same script gives the same game.
#include "engine/input/InputScript.h"
#include "front/render/GameRenderer.h"
#include "front/window/FixedStepClock.h"
#include "front/window/PointerMapper.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

namespace engine {
class Scene;
class KeyValueStore;
} // namespace engine

namespace front {

class FrontLayer;
class GameWindow;

struct LoopOptions {
    long long frames = 0;                            // 0: until the player quits
    std::optional<std::filesystem::path> screenshot; // the last frame shown, written when the loop ends
    const engine::InputScript* script = nullptr;     // events pushed into SDL's queue at their frames
    // Every pointer action as the game is given it, with the number of the step that will handle it.
    std::function<void(long long step, const PointerAction& action)> onPointer;
    std::function<void()> afterStep; // after each fixed step of the game
    // Runs one fixed step (the game's and afterStep) and says whether the loop may go on; a command uses
    // it to catch a fault of the game and end the session on it.
    std::function<bool(const std::function<void()>& step)> runStep;
    std::function<bool()> shouldStop; // asked each frame, e.g. whether Ctrl-C came: then it ends as on quit
};

struct FrameTimings {
    int steps = 0;           // fixed steps run this frame
    double simulationMs = 0; // the game's steps
    double drawingMs = 0;    // the renderer and ImGui, on the CPU side
    DrawStats draw;          // the renderer's own figures
};

class PlayLoop {
public:
    PlayLoop(GameWindow& window, GameRenderer& renderer, engine::Scene& scene, LoopOptions options,
             std::ostream& diagnostics);
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    // Layers see events in the order added, before the game, and draw in that order after it.
    void addLayer(FrontLayer& layer) { layers_.push_back(&layer); }
    // Runs until the player quits or the scripted frames are shown. Throws ScreenshotError.
    void run();
    // The same loop a frame at a time, for a host that calls back once per displayed frame (the browser):
    // restartClock() before the first frame and after a pause, so the time away is not played;
    // showFrame() says whether the loop goes on.
    void restartClock();
    bool showFrame();

    // Pause, single step and speed (more steps per frame; the game's own time scale is untouched).
    FixedStepClock& clock() { return clock_; }
    engine::Scene& scene() { return scene_; }
    engine::KeyValueStore& store();
    GameWindow& window() { return window_; }
    const FrameTimings& lastFrame() const { return lastFrame_; }
    long long framesShown() const { return framesShown_; }
    const Viewport& viewport() const { return viewport_; }
    void requestQuit() { quit_ = true; }

private:
    void pushScriptedEvents();
    void pushMouse(uint32_t type, engine::Vec2 windowPoint);
    void pushFinger(uint32_t type, float x, float y);
    void handleEvents();
    void handleEvent(const SDL_Event& event);
    void feedPointer(const PointerAction& action);
    void saveQuietly(const char* why);
    void stepGame();
    void drawFrame();
    double secondsSinceLastFrame();

    GameWindow& window_;
    GameRenderer& renderer_;
    engine::Scene& scene_;
    LoopOptions options_;
    std::ostream& diagnostics_;
    std::vector<FrontLayer*> layers_;
    FixedStepClock clock_;
    PointerMapper pointer_;
    Viewport viewport_;
    FrameTimings lastFrame_;
    size_t nextScripted_ = 0;
    long long framesShown_ = 0;
    uint64_t lastTick_ = 0;
    bool quit_ = false;
};

} // namespace front
