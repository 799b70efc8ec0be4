#pragma once
// DevOverlay: the developer's overlay, shown and hidden with F1, for watching the economy live and looking
// inside the scene: frame timings with a graph, draw calls and counts, the balance and income per minute;
// pause, single step and a speed multiplier; the object tree and the selected object's fields, read-only.
// Alt and a click (or a touch) in the shop selects what is under it. Whatever the overlay takes (a click on
// one of its windows, a drag that began there, an Alt pick) never reaches the game.
#include "engine/core/Math.h"
#include "front/overlay/FrameHistory.h"
#include "front/overlay/IncomeMeter.h"
#include "front/overlay/SceneTreeView.h"
#include "front/window/FrontLayer.h"

#include <cstdint>
#include <vector>

namespace engine {
class Scene;
}

namespace front {

class DevOverlay : public FrontLayer {
public:
    static constexpr int kMaxSpeed = 20;

    explicit DevOverlay(IncomeMeter::Balance balance) : income_(std::move(balance)) {}

    bool handleEvent(const SDL_Event& event, PlayLoop& loop) override;
    void drawFrame(PlayLoop& loop) override;

    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    SceneTreeView& tree() { return tree_; }
    // Selects what a tap at this point of the game's screen would reach: an interface element, else the
    // nearest collider under the main camera's ray.
    void pick(engine::Scene& scene, engine::Vec2 screen);

private:
    struct Rect {
        float x, y, width, height;
        bool contains(float px, float py) const {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };

    bool takesPointer(const SDL_Event& event, PlayLoop& loop);
    bool pointerDown(engine::Vec2 windowPoint, PlayLoop& loop);
    bool overWindows(engine::Vec2 windowPoint, PlayLoop& loop) const;
    void beginWindow(const char* title, float x, float y, float width, float height);
    void endWindow();
    float panelWidth() const;
    void drawFrameWindow(PlayLoop& loop);
    void drawSceneWindow(PlayLoop& loop);

    bool open_ = false;
    bool altHeld_ = false;   // tracked from the events too: pushed key events do not move SDL's own state
    bool capturing_ = false; // a press the overlay took: its moves and release are the overlay's too
    float fontScale_ = 1.0f;
    std::vector<Rect> windows_; // where the overlay's windows were last drawn, in drawable pixels
    uint64_t lastTick_ = 0;
    FrameHistory history_;
    IncomeMeter income_;
    SceneTreeView tree_;
};

} // namespace front
