/*
 * Turns input events into overlay state and draws the ImGui windows each frame. A press decides in
 * pointerDown whether the overlay owns the pointer until its release. drawFrame samples timings
 * and income even while closed, then draws the two windows; endWindow records each one's rectangle
 * in windows_, and the next press is tested against those. The frame window must be drawn first,
 * since the scene window hangs below the last recorded rectangle.
 */
#include "front/overlay/DevOverlay.h"

#include "engine/assembly/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "front/overlay/ObjectFieldView.h"
#include "front/overlay/SceneCounts.h"
#include "front/window/GameWindow.h"
#include "front/window/Letterbox.h"
#include "front/window/PlayLoop.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace front {

namespace {

constexpr float kMargin = 10.0f;
constexpr float kPanelWidth = 380.0f;       // at a font scale of 1
constexpr float kSceneWindowBottom = 0.75f; // of the display's height
constexpr float kReferenceHeight = 960;     // drawable pixels at which the font scale is 1

// Finger positions arrive as fractions of the window, so 0.5 across a window 800 wide becomes 400;
// mouse positions are in window units already.
engine::Vec2 eventPoint(const SDL_Event& event, const WindowSize& size) {
    if (event.type == SDL_MOUSEMOTION)
        return {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION)
        return {event.tfinger.x * static_cast<float>(size.width),
                event.tfinger.y * static_cast<float>(size.height)};
    // Whatever is left is read as a mouse button event, so no other type may be passed in.
    return {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
}

bool isAlt(SDL_Keycode key) {
    return key == SDLK_LALT || key == SDLK_RALT;
}

} // namespace

bool DevOverlay::handleEvent(const SDL_Event& event, PlayLoop& loop) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        // Followed while closed too, so an Alt already down counts once the overlay opens.
        if (isAlt(event.key.keysym.sym)) altHeld_ = event.type == SDL_KEYDOWN;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
            open_ = !open_;
            // While closed, releases never reach takesPointer. A press still marked as captured
            // would then swallow pointer moves after reopening.
            capturing_ = false;
            return true;
        }
        return false;
    }
    if (!open_) return false;
    return takesPointer(event, loop);
}

bool DevOverlay::takesPointer(const SDL_Event& event, PlayLoop& loop) {
    const WindowSize size = loop.window().size();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID) return capturing_; // the finger event decides
        return pointerDown(eventPoint(event, size), loop);
    case SDL_FINGERDOWN:
        return pointerDown(eventPoint(event, size), loop);
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
        return capturing_;
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERUP: {
        const bool took = capturing_;
        // A mouse release that SDL made from a touch leaves the flag up, so the finger's own
        // release is still taken.
        if (event.type == SDL_FINGERUP || event.button.which != SDL_TOUCH_MOUSEID) capturing_ = false;
        return took;
    }
    case SDL_MOUSEWHEEL:
        // The wheel belongs to no press, so it goes by where the pointer is now.
        return overWindows({static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)},
                           loop);
    default:
        return false;
    }
}

bool DevOverlay::pointerDown(engine::Vec2 windowPoint, PlayLoop& loop) {
    const bool alt = altHeld_ || (SDL_GetModState() & KMOD_ALT) != 0;
    // Where the overlay's windows are, not ImGui's WantCaptureMouse: that was decided at the pointer's place
    // in the frame before, and a click elsewhere that reached the shop would be lost.
    capturing_ = overWindows(windowPoint, loop);
    // The overlay's windows win over a pick. An Alt press elsewhere is captured even when the pick
    // finds nothing, so it does not also tap the shop.
    if (!capturing_ && alt) {
        pick(loop.scene(), Letterbox::toScreen(windowPoint, loop.window().size()));
        capturing_ = true;
    }
    return capturing_;
}

bool DevOverlay::overWindows(engine::Vec2 windowPoint, PlayLoop& loop) const {
    const WindowSize size = loop.window().size();
    // Presses come in window units, the recorded rectangles in drawable pixels: with two drawable
    // pixels to a unit, a press at 100 is tested at 200. A zero window size falls back to a ratio
    // of 1 instead of dividing by zero.
    const float sx =
        size.width > 0 ? static_cast<float>(size.drawableWidth) / static_cast<float>(size.width) : 1;
    const float sy =
        size.height > 0 ? static_cast<float>(size.drawableHeight) / static_cast<float>(size.height) : 1;
    return std::any_of(windows_.begin(), windows_.end(),
                       [&](const Rect& r) { return r.contains(windowPoint.x * sx, windowPoint.y * sy); });
}

void DevOverlay::pick(engine::Scene& scene, engine::Vec2 screen) {
    const auto hits = scene.ui().hitTest(screen);
    if (!hits.empty()) {
        tree_.select(hits.front());
        return;
    }
    engine::Camera* camera = scene.mainCamera();
    // With no main camera, or nothing under the ray, the selection is cleared.
    tree_.select(camera ? scene.physics().raycast(camera->screenRay(screen)) : nullptr);
}

void DevOverlay::drawFrame(PlayLoop& loop) {
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has none before it and counts as 0 seconds, not as the counter's whole
    // value.
    const float seconds =
        lastTick_ ? static_cast<float>(now - lastTick_) / static_cast<float>(SDL_GetPerformanceFrequency())
                  : 0.0f;
    lastTick_ = now;
    // Sampled while closed too, so the graphs and the income already have their history when the
    // overlay opens.
    history_.add({seconds, static_cast<float>(loop.lastFrame().simulationMs),
                  static_cast<float>(loop.lastFrame().drawingMs)});
    income_.observe(loop.scene().time());
    // Cleared before the open test, so no old rectangle can catch a press between reopening and
    // the next draw.
    windows_.clear();
    if (!open_) return;
    // 1920 drawable pixels of height give a scale of 2; 720 stay at 1, since text never shrinks
    // below its normal size.
    fontScale_ = std::max(1.0f, static_cast<float>(loop.window().size().drawableHeight) / kReferenceHeight);
    drawFrameWindow(loop);
    drawSceneWindow(loop);
}

// A height of 0 fits the window to what it holds.
void DevOverlay::beginWindow(const char* title, float x, float y, float width, float height) {
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
    if (height == 0) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::Begin(title, nullptr, flags);
    // The scale belongs to the current window, so it can only be set after Begin.
    ImGui::SetWindowFontScale(fontScale_);
}

void DevOverlay::endWindow() {
    // Read before End, while this is still the current window; a fitted height is known only to
    // ImGui.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    windows_.push_back({pos.x, pos.y, size.x, size.y});
    ImGui::End();
}

float DevOverlay::panelWidth() const {
    // Leaves a margin on both sides: at a scale of 2 the panel wants 760, but a display 700 wide
    // gives it 680.
    return std::min(kPanelWidth * fontScale_, ImGui::GetIO().DisplaySize.x - 2 * kMargin);
}

void DevOverlay::drawFrameWindow(PlayLoop& loop) {
    beginWindow("Developer (F1)", kMargin, kMargin, panelWidth(), 0);

    float frameMs[FrameHistory::kFrames], simulationMs[FrameHistory::kFrames];
    // Both graphs share this top value, so their heights can be compared; starting at 1 ms keeps
    // it above zero.
    float worst = 1.0f;
    for (size_t i = 0; i < history_.size(); ++i) {
        frameMs[i] = history_.at(i).seconds * 1000.0f;
        simulationMs[i] = history_.at(i).simulationMs;
        worst = std::max({worst, frameMs[i], simulationMs[i]});
    }
    const FrameTimings& last = loop.lastFrame();
    ImGui::Text("%.0f fps", history_.framesPerSecond());
    ImGui::Text("steps %.2f ms (%d), drawing %.2f ms", last.simulationMs, last.steps, last.drawingMs);
    const int count = static_cast<int>(history_.size());
    const float graphHeight = 40.0f * fontScale_;
    ImGui::PlotLines("frame ms", frameMs, count, 0, nullptr, 0.0f, worst, ImVec2(0, graphHeight));
    ImGui::PlotLines("steps ms", simulationMs, count, 0, nullptr, 0.0f, worst, ImVec2(0, graphHeight));
    const SceneCounts counts = SceneCounts::of(loop.scene());
    ImGui::Text("draw calls %d, %d drawn", last.draw.drawCalls, last.draw.instances);
    ImGui::Text("%d objects, %d components, %d walkers", counts.objects, counts.components, counts.walkers);

    ImGui::Separator();
    if (const auto balance = income_.balance())
        ImGui::Text("balance %.0f, income %.0f a minute", *balance, income_.perMinute());
    else
        ImGui::TextDisabled("balance not loaded yet");
    ImGui::Text("game time %.1f s, frame %llu", loop.scene().time(),
                static_cast<unsigned long long>(loop.scene().frameCount()));

    ImGui::Separator();
    FixedStepClock& clock = loop.clock();
    bool paused = clock.paused();
    if (ImGui::Checkbox("pause", &paused)) clock.setPaused(paused);
    ImGui::SameLine();
    // The checkbox has already updated this copy, so the button follows a change in the same
    // frame.
    ImGui::BeginDisabled(!paused);
    if (ImGui::Button("step")) clock.stepOnce();
    ImGui::EndDisabled();
    ImGui::SameLine();
    int speed = clock.speed();
    ImGui::SetNextItemWidth(120.0f * fontScale_);
    if (ImGui::SliderInt("speed", &speed, 1, kMaxSpeed, "%dx")) clock.setSpeed(speed);
    endWindow();
}

// Below the first window, down to three quarters of the screen: the shop's own buttons stay in sight.
void DevOverlay::drawSceneWindow(PlayLoop& loop) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float top = windows_.back().y + windows_.back().height + kMargin;
    // On a display 960 high with the first window ending at 400, top is 410 and the height 720 -
    // 410 = 310. A tall first window still leaves 100 scaled pixels, even if that passes the
    // three-quarter mark.
    const float height = std::max(100.0f * fontScale_, display.y * kSceneWindowBottom - top);
    beginWindow("Scene", kMargin, top, panelWidth(), height);
    ImGui::TextDisabled("Alt + click in the shop selects");
    ImGui::BeginChild("tree", ImVec2(0, height * 0.4f), true);
    tree_.draw(loop.scene());
    ImGui::EndChild();
    ImGui::BeginChild("selected", ImVec2(0, 0), true);
    // Asked after the tree is drawn, so a click in it shows its fields in the same frame.
    if (const engine::SceneObject* selected = tree_.selected())
        ObjectFieldView::draw(*selected);
    else
        ImGui::TextDisabled("nothing selected");
    ImGui::EndChild();
    endWindow();
}

} // namespace front
