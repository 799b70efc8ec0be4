/*
 * Drives one displayed frame at a time through showFrame(): scripted events are queued, the queue
 * is drained into the layers and the game's input, the fixed steps run, then the scene and layers
 * are drawn and the buffers swapped. Input comes before the steps, so an action counts in the same
 * frame if a step runs. Quitting only sets quit_, which the stages share, so the frame under way
 * is still finished and shown. run() merely repeats showFrame() until it returns false.
 */
#include "front/window/PlayLoop.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"
#include "front/window/FrontLayer.h"
#include "front/window/GameWindow.h"
#include "front/window/Letterbox.h"
#include "front/window/Screenshot.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <ostream>

namespace front {

namespace {
// Scripted touches share one touch and finger id, so a down, its moves and its up belong to the
// same finger.
constexpr SDL_TouchID kScriptTouch = 1;
constexpr SDL_FingerID kScriptFinger = 1;

double millisecondsSince(uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
} // namespace

// The loop keeps references to the window, renderer, scene and diagnostics stream, and the options
// hold a plain pointer to the script, so all of these must outlive it.
PlayLoop::PlayLoop(GameWindow& window, GameRenderer& renderer, engine::Scene& scene, LoopOptions options,
                   std::ostream& diagnostics)
    : window_(window), renderer_(renderer), scene_(scene), options_(std::move(options)),
      diagnostics_(diagnostics) {}

engine::KeyValueStore& PlayLoop::store() {
    return scene_.store();
}

void PlayLoop::run() {
    restartClock();
    while (showFrame()) {
    }
}

// Without this the first frame would measure its elapsed time from a tick of 0, or from before the
// pause.
void PlayLoop::restartClock() {
    lastTick_ = SDL_GetPerformanceCounter();
}

bool PlayLoop::showFrame() {
    if (quit_) return false;
    // framesShown_ counts finished frames, so the current one is added: with frames = 3 this turns
    // true when framesShown_ is 2, on the third frame.
    const bool lastScripted = options_.frames > 0 && framesShown_ + 1 >= options_.frames;
    pushScriptedEvents();
    handleEvents();
    if (options_.shouldStop && options_.shouldStop()) quit_ = true;
    stepGame();
    drawFrame();
    // Tested after drawing, so that a quit requested by a layer in drawFrame still gets its
    // picture, and before the swap, after which the back buffer's contents are undefined.
    if ((quit_ || lastScripted) && options_.screenshot) {
        const WindowSize size = window_.size();
        Screenshot::write(*options_.screenshot, size.drawableWidth, size.drawableHeight);
    }
    window_.swap();
    ++framesShown_;
    if (lastScripted) quit_ = true;
    return !quit_;
}

// The script's events of this frame go through SDL's own queue, so they take the player's path exactly.
void PlayLoop::pushScriptedEvents() {
    if (!options_.script) return;
    using Action = engine::ScriptEvent::Action;
    const auto& events = options_.script->events();
    // nextScripted_ carries over between frames, so an event is pushed once. Events for frame 0 go
    // out before the first frame is drawn, and one whose frame has already passed is pushed at
    // once. The scan stops at the first event still to come, so the list must be in frame order.
    for (; nextScripted_ < events.size() && events[nextScripted_].frame <= framesShown_; ++nextScripted_) {
        const engine::ScriptEvent& e = events[nextScripted_];
        const engine::Vec2 screen{e.x, e.y};
        switch (e.action) {
        // Move, Press and Release hold points of the game's 1080 x 1920 screen: in a 540 x 960
        // window, (540, 960) becomes (270, 480). The window size is read anew for each event, as a
        // Resize may have come before it.
        case Action::Move:
            pushMouse(SDL_MOUSEMOTION, Letterbox::toWindow(screen, window_.size()));
            break;
        case Action::Press:
            pushMouse(SDL_MOUSEBUTTONDOWN, Letterbox::toWindow(screen, window_.size()));
            break;
        case Action::Release:
            pushMouse(SDL_MOUSEBUTTONUP, Letterbox::toWindow(screen, window_.size()));
            break;
        // The Mouse actions are already in window coordinates and skip the letterbox, so a script
        // can also click on the bars or on a layer.
        case Action::MouseMove:
            pushMouse(SDL_MOUSEMOTION, screen);
            break;
        case Action::MouseDown:
            pushMouse(SDL_MOUSEBUTTONDOWN, screen);
            break;
        case Action::MouseUp:
            pushMouse(SDL_MOUSEBUTTONUP, screen);
            break;
        // Finger positions pass through unchanged; SDL gives them as fractions of the window, 0 to
        // 1.
        case Action::FingerDown:
            pushFinger(SDL_FINGERDOWN, e.x, e.y);
            break;
        case Action::FingerMove:
            pushFinger(SDL_FINGERMOTION, e.x, e.y);
            break;
        case Action::FingerUp:
            pushFinger(SDL_FINGERUP, e.x, e.y);
            break;
        // Here x and y carry the new width and height, cut to whole numbers.
        case Action::Resize:
            window_.resize(static_cast<int>(e.x), static_cast<int>(e.y));
            break;
        case Action::Quit: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
        }
        // Pushes nothing: the length of a scripted session comes from options_.frames.
        case Action::End:
            break;
        }
    }
}

void PlayLoop::pushMouse(uint32_t type, engine::Vec2 windowPoint) {
    SDL_Event e{};
    e.type = type;
    // SDL's mouse events carry whole numbers, so the point is rounded: 269.7 becomes 270, where a
    // plain cast would give 269.
    const int x = static_cast<int>(std::lround(windowPoint.x));
    const int y = static_cast<int>(std::lround(windowPoint.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window_.id();
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window_.id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void PlayLoop::pushFinger(uint32_t type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kScriptTouch;
    e.tfinger.fingerId = kScriptFinger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    e.tfinger.windowID = window_.id();
    SDL_PushEvent(&e);
}

void PlayLoop::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui's back end gets the event even if a layer then swallows it. The first layer to do
        // so ends the search, and later layers do not see the event.
        ImGui_ImplSDL2_ProcessEvent(&event);
        bool swallowed = false;
        for (FrontLayer* layer : layers_)
            if ((swallowed = layer->handleEvent(event, *this))) break;
        // A swallowed event still moves the point that drawFrame() gives ImGui; otherwise the
        // overlay's pointer would lag behind the mouse.
        if (swallowed)
            pointer_.follow(event);
        else
            handleEvent(event);
    }
}

void PlayLoop::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
        quit_ = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) saveQuietly("the window lost focus");
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) saveQuietly("the window was minimised");
        return;
    }
    if (auto action = pointer_.map(event, window_.size())) feedPointer(*action);
}

void PlayLoop::feedPointer(const PointerAction& action) {
    engine::Input& input = scene_.input();
    switch (action.kind) {
    case PointerAction::Kind::Move:
        input.moveTo(action.at);
        break;
    case PointerAction::Kind::Press:
        input.press(action.at);
        break;
    case PointerAction::Kind::Release:
        input.release(action.at);
        break;
    }
    // The steps of this frame have not run yet, so frameCount() is still the number of the step
    // about to read this input.
    if (options_.onPointer) options_.onPointer(static_cast<long long>(scene_.frameCount()), action);
}

// A save that fails here is said once and the game goes on; the save on quit reports it for good.
void PlayLoop::saveQuietly(const char* why) {
    try {
        scene_.store().save();
    } catch (const engine::StoreError& e) {
        diagnostics_ << "smithyard play: saving when " << why << " failed: " << e.what() << "\n";
    }
}

// Moves lastTick_ on as it measures, so it is meant for one call per frame; a second call would
// return almost nothing and lose the time.
double PlayLoop::secondsSinceLastFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    return seconds;
}

void PlayLoop::stepGame() {
    const double elapsed = secondsSinceLastFrame();
    // With 0 steps the loop below is skipped and the scene is drawn again as it stands.
    const int steps = options_.frames > 0 ? clock_.stepsForScriptedFrame() : clock_.stepsFor(elapsed);
    const uint64_t start = SDL_GetPerformanceCounter();
    // The scene's step and afterStep are wrapped together, so a runStep that catches exceptions
    // covers both.
    const auto step = [this] {
        scene_.step(static_cast<float>(FixedStepClock::kStep));
        if (options_.afterStep) options_.afterStep();
    };
    for (int i = 0; i < steps; ++i) {
        // A false from runStep drops the remaining steps of this frame and ends the loop, though
        // the frame is still drawn.
        if (!options_.runStep) {
            step();
        } else if (!options_.runStep(step)) {
            quit_ = true;
            break;
        }
    }
    lastFrame_.steps = steps;
    lastFrame_.simulationMs = millisecondsSince(start);
}

void PlayLoop::drawFrame() {
    const WindowSize size = window_.size();
    // Computed anew each frame, so a resized window is letterboxed correctly from the next drawing
    // on.
    viewport_ = Letterbox::fit(size.drawableWidth, size.drawableHeight);
    const uint64_t start = SDL_GetPerformanceCounter();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui works in drawable pixels here, like the renderer; the pointer is the one the events gave,
    // since pushed events do not move the system's.
    ImGuiIO& io = ImGui::GetIO();
    // The SDL back end's NewFrame has just filled in these fields from the window, so they must be
    // overwritten after it and before ImGui::NewFrame reads them.
    io.DisplaySize = ImVec2(static_cast<float>(size.drawableWidth), static_cast<float>(size.drawableHeight));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const engine::Vec2 pointer = pointer_.lastWindowPoint();
    // Window units to drawable pixels: 1080 over 540 gives 2, so a pointer at x = 100 lands at
    // 200. A size of 0 falls back to 1 instead of dividing by zero.
    const float sx =
        size.width > 0 ? static_cast<float>(size.drawableWidth) / static_cast<float>(size.width) : 1;
    const float sy =
        size.height > 0 ? static_cast<float>(size.drawableHeight) / static_cast<float>(size.height) : 1;
    io.MousePos = ImVec2(pointer.x * sx, pointer.y * sy);
    ImGui::NewFrame();
    // The background list lies behind ImGui's windows, so what the layers open appears over the
    // game.
    renderer_.draw(scene_, viewport_, *ImGui::GetBackgroundDrawList());
    for (FrontLayer* layer : layers_)
        layer->drawFrame(*this);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    lastFrame_.drawingMs = millisecondsSince(start);
    lastFrame_.draw = renderer_.stats();
}

} // namespace front
