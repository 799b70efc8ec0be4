#pragma once
// ShopGuide: what the window shows a player besides the game's own picture: the pointing hand on the next
// first-time step and the notice when nothing can earn (FirstSteps), the answers to taps ("Need N more"
// and "Max" with a soft sound, "+N" rising over a paying customer), an icon on every marker with an arrow
// to what it stands for when it is held inside the screen, and a glow under every crate waiting to be
// opened. It only draws and plays; what moves in the shop is ShopManners', which it reads.
#include "apps/smithyard/shop/FirstSteps.h"
#include "apps/smithyard/shop/TapAnswers.h"
#include "front/window/FrontLayer.h"

#include <vector>

struct ImDrawList;
struct ImFont;

namespace front {
class SoundPlayer;
struct Viewport;
} // namespace front

namespace smithyard {

class ShopManners;

class ShopGuide : public front::FrontLayer {
public:
    static constexpr double kRefusalSeconds = 1.4;
    static constexpr double kPaidSeconds = 1.1;

    ShopGuide(ShopManners& manners, front::SoundPlayer& sound) : manners_(manners), sound_(sound) {}
    void drawFrame(front::PlayLoop& loop) override;

private:
    struct Pen; // the frame's draw list, font and scale
    void hearAnswers(double now);
    void drawCrateGlows(const Pen& pen, double now) const;
    void drawMarkers(const Pen& pen) const;
    void drawAnswers(const Pen& pen, double now) const;
    void drawHand(const Pen& pen, engine::Vec2 target, double now) const;
    void drawNotice(const Pen& pen, const std::string& text) const;

    ShopManners& manners_;
    front::SoundPlayer& sound_;
    FirstSteps firstSteps_;
    std::vector<TapAnswer> live_;
};

} // namespace smithyard
