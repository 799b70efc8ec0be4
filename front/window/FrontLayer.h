#pragma once
// FrontLayer: something the window's loop carries besides the game, such as a developer overlay. A layer
// sees each SDL event before the game does and may swallow it (a click on the overlay must not reach the
// shop), and it draws once per displayed frame between ImGui::NewFrame and ImGui::Render, after the game.
// ImGui's coordinates in the loop are drawable pixels (the display size is the drawable's, the framebuffer
// scale is 1), the same space as the renderer's Viewport.
union SDL_Event;

namespace front {

class PlayLoop;

class FrontLayer {
public:
    virtual ~FrontLayer() = default;
    // True: the event is used up here; the game's pointer never hears of it.
    virtual bool handleEvent(const SDL_Event& event, PlayLoop& loop) {
        (void)event;
        (void)loop;
        return false;
    }
    virtual void drawFrame(PlayLoop& loop) { (void)loop; }
};

} // namespace front
