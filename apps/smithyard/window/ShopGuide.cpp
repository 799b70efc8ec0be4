/*
 * Paints the player's hints on ImGui's background draw list, which lies beneath ImGui's windows.
 * Each drawFrame first brings live_ up to date with the new tap answers, then builds a Pen and
 * hands it to the drawing steps, where later ones cover earlier ones. Places and sizes are kept in
 * logical screen units and become pixels through the Pen. Pulses and fades follow the scene's
 * time, so they stand still when it does.
 */
#include "apps/smithyard/window/ShopGuide.h"

#include "apps/smithyard/shop/ScreenPlace.h"
#include "apps/smithyard/shop/ShopManners.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "front/audio/SoundPlayer.h"
#include "front/render/GameRenderer.h"
#include "front/window/PlayLoop.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace smithyard {

using engine::Vec2;

namespace {
const ImU32 kGold = IM_COL32(246, 190, 60, 255);
const ImU32 kInk = IM_COL32(40, 26, 16, 255);
const ImU32 kSkin = IM_COL32(250, 222, 190, 255);
constexpr float kAnswerPixels = 50.0f; // logical: 25 px on a 540 x 960 phone
constexpr float kNoticePixels = 44.0f;
constexpr float kTau = 6.2831853f;

// Scales the colour's own alpha and keeps its red, green and blue: alpha 235 at 0.5 gives 117. The
// factor must not be negative, since the result is converted to unsigned.
ImU32 faded(ImU32 colour, float alpha) {
    const auto a = static_cast<unsigned>(static_cast<float>((colour >> IM_COL32_A_SHIFT) & 0xFF) * alpha);
    return (colour & ~IM_COL32_A_MASK) | (std::min(a, 255u) << IM_COL32_A_SHIFT);
}
} // namespace

// Made anew for each frame, because it refers to that frame's draw list. Positions use a separate
// factor for each axis, while sizes use one factor for both, so circles stay round even if the
// viewport is stretched.
struct ShopGuide::Pen {
    ImDrawList& list;
    ImFont* font;
    Vec2 origin;
    Vec2 axis;
    float scale; // drawable pixels per logical pixel
    ImVec2 at(Vec2 logical) const {
        const Vec2 p = origin + logical * axis;
        return {p.x, p.y};
    }
    float px(float logical) const { return logical * scale; }

    // Text centred on a logical point, with a dark edge so it reads over anything, on a dark pill if asked.
    void text(Vec2 centre, float pixels, ImU32 colour, const std::string& s, float alpha = 1.0f,
              bool pill = false) const {
        // Measured without wrapping, so half the extent leads from the centre to the top left
        // corner that AddText expects.
        const float size = px(pixels);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.c_str());
        const ImVec2 c = at(centre);
        const ImVec2 p(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f);
        if (pill) {
            const float pad = size * 0.35f;
            list.AddRectFilled(ImVec2(p.x - pad, p.y - pad * 0.4f),
                               ImVec2(p.x + extent.x + pad, p.y + extent.y + pad * 0.4f),
                               faded(IM_COL32(60, 24, 18, 235), alpha), size * 0.5f);
        }
        // The edge is four ink copies shifted by 6% of the text size, at least one pixel, with the
        // coloured text drawn last on top. Text 50 pixels high gets a 3 pixel edge.
        const float edge = std::max(1.0f, size * 0.06f);
        for (const ImVec2 d : {ImVec2(-edge, 0), ImVec2(edge, 0), ImVec2(0, -edge), ImVec2(0, edge)})
            list.AddText(font, size, ImVec2(p.x + d.x, p.y + d.y), faded(kInk, alpha), s.c_str());
        list.AddText(font, size, p, faded(colour, alpha), s.c_str());
    }
};

void ShopGuide::drawFrame(front::PlayLoop& loop) {
    const engine::Scene& scene = loop.scene();
    const double now = scene.time();
    hearAnswers(now);
    const front::Viewport& v = loop.viewport();
    ImGuiIO& io = ImGui::GetIO();
    ImFont* font = io.Fonts->Fonts.Size > 1 ? io.Fonts->Fonts[1] : io.Fonts->Fonts[0]; // the game's own
    // A 540 x 960 viewport gives 0.5 on both axes.
    const Vec2 axis =
        Vec2(static_cast<float>(v.width), static_cast<float>(v.height)) / front::GameRenderer::kLogicalScreen;
    const Pen pen{*ImGui::GetBackgroundDrawList(), font,
                  Vec2(static_cast<float>(v.x), static_cast<float>(v.y)), axis, axis.y};
    // Keeps shapes near the border from spilling outside the viewport. The draw list is shared, so
    // this needs the matching pop at the end.
    pen.list.PushClipRect(pen.at({0, 0}), pen.at(front::GameRenderer::kLogicalScreen), true);
    if (!manners_.panels().anyOpen()) drawCrateGlows(pen, now); // a glow would show through a panel
    drawMarkers(pen);
    drawAnswers(pen, now);
    const Guidance g = firstSteps_.look(scene);
    if (g.hand) drawHand(pen, *g.hand, now);
    if (!g.notice.empty()) drawNotice(pen, g.notice);
    pen.list.PopClipRect();
}

void ShopGuide::hearAnswers(double now) {
    // Expired answers go first, so drawAnswers sees only ages from 0 to 1 of an answer's life.
    std::erase_if(live_, [now](const TapAnswer& a) {
        return now - a.time > (a.kind == TapAnswer::Kind::Paid ? kPaidSeconds : kRefusalSeconds);
    });
    bool refused = false;
    for (TapAnswer& a : manners_.answers().take()) {
        refused = refused || a.kind == TapAnswer::Kind::Refused;
        // One refusal at a time: a new one replaces the last, so repeated taps do not pile up.
        if (a.kind == TapAnswer::Kind::Refused)
            std::erase_if(live_, [](const TapAnswer& l) { return l.kind == TapAnswer::Kind::Refused; });
        live_.push_back(std::move(a));
    }
    // Played once however many refusals came in this frame.
    if (refused) sound_.play(front::Sound::Refused);
}

// A warm pulsing glow on the floor under each crate: it is the thing to tap.
void ShopGuide::drawCrateGlows(const Pen& pen, double now) const {
    // Swings between 0 and 1, one full cycle every 1.1 seconds.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now) * kTau / 1.1f);
    for (const auto& crate : manners_.waitingCrates()) {
        if (!crate) continue;
        const Vec2 c =
            ScreenPlace::ofWorld(crate->scene(), crate->node().position() + engine::Vec3(0, 0.6f, 0));
        // The translucent discs share a centre and add up, so the glow is strongest in the middle.
        // With pulse at 0 their radii are 94, 76 and 58 logical units.
        for (int ring = 3; ring >= 1; --ring) {
            const float r = pen.px(40.0f + 18.0f * static_cast<float>(ring) + 10.0f * pulse);
            pen.list.AddCircleFilled(pen.at(c), r, faded(kGold, 0.10f + 0.06f * pulse), 32);
        }
        pen.list.AddCircle(pen.at(c), pen.px(70.0f + 12.0f * pulse), faded(kGold, 0.9f), 32, pen.px(6.0f));
    }
}

// A coin on an expansion's marker, an upward arrow on a forge's; an arrow from a held marker to its thing.
void ShopGuide::drawMarkers(const Pen& pen) const {
    for (const MarkerPlace& m : manners_.markers().shown()) {
        const ImVec2 c = pen.at(m.at);
        const float r = pen.px(26.0f);
        if (m.kind == MarkerPlace::Kind::Area) {
            pen.list.AddCircleFilled(c, r, kGold, 24);
            pen.list.AddCircle(c, r * 0.72f, IM_COL32(170, 120, 30, 255), 24, pen.px(4.0f));
            pen.text(m.at, 34.0f, IM_COL32(255, 248, 220, 255), "$");
        } else {
            const float w = r * 0.8f;
            pen.list.AddTriangleFilled(ImVec2(c.x, c.y - r), ImVec2(c.x - w, c.y), ImVec2(c.x + w, c.y),
                                       kInk);
            // The shaft starts one pixel above the base of the arrowhead, so no gap shows between
            // them.
            pen.list.AddRectFilled(ImVec2(c.x - w * 0.4f, c.y - 1), ImVec2(c.x + w * 0.4f, c.y + r * 0.8f),
                                   kInk);
        }
        if (!m.heldInside) continue;
        const Vec2 towards = m.aim - m.at;
        const float length = std::hypot(towards.x, towards.y);
        // A target this close gives no useful direction, and a zero length must not reach the
        // division below.
        if (length < 1.0f) continue;
        // d points at the target and side is square to it. For a target straight to the right, d
        // is (1, 0) and side is (0, 1): the tip lies 72 units out, clear of the 26 unit icon, and
        // the base corners lie 46 out and 20 to either side.
        const Vec2 d = towards / length, side(-d.y, d.x);
        const Vec2 tip = m.at + d * 72.0f, base = m.at + d * 46.0f;
        pen.list.AddTriangleFilled(pen.at(tip), pen.at(base + side * 20.0f), pen.at(base - side * 20.0f),
                                   kGold);
        pen.list.AddTriangle(pen.at(tip), pen.at(base + side * 20.0f), pen.at(base - side * 20.0f), kInk,
                             pen.px(3));
    }
}

void ShopGuide::drawAnswers(const Pen& pen, double now) const {
    for (const TapAnswer& a : live_) {
        const bool paid = a.kind == TapAnswer::Kind::Paid;
        const double life = paid ? kPaidSeconds : kRefusalSeconds;
        const float age = static_cast<float>((now - a.time) / life);
        Vec2 from = a.at;
        // Worked out anew each frame, so the text stays with the customer as they move; without
        // one it rises from the stored place.
        if (paid && a.over)
            from =
                ScreenPlace::ofWorld(a.over->scene(), a.over->node().position() + engine::Vec3(0, 5.0f, 0));
        // Screen y grows downwards, so subtracting lifts the text: a payment rises from 40 to 120
        // units above its start, a refusal from 90 to 170.
        const Vec2 at = from - Vec2(0.0f, (paid ? 40.0f : 90.0f) + 80.0f * age);
        // Fully opaque for the first 0.375 of its life, then fading evenly to nothing: at age 0.75
        // alpha is 0.4.
        const float alpha = std::clamp(1.6f - 1.6f * age, 0.0f, 1.0f);
        pen.text(at, kAnswerPixels, paid ? kGold : IM_COL32(255, 235, 225, 255), a.text, alpha, !paid);
    }
}

// A hand above the target, its finger pointing down at it and tapping the air.
void ShopGuide::drawHand(const Pen& pen, Vec2 target, double now) const {
    // Moves between 0 and 14 units every 0.8 seconds, so the fingertip stays 24 to 38 units above
    // the target and never covers it.
    const float bob = 14.0f * (0.5f + 0.5f * std::sin(static_cast<float>(now) * kTau / 0.8f));
    const Vec2 tip = target - Vec2(0.0f, 24.0f + bob);
    // Corners are offsets from the fingertip, with negative y upwards, so the whole hand bobs with
    // tip. Each box covers part of the one before, which joins finger, fist and thumb into one
    // shape.
    const auto box = [&](Vec2 min, Vec2 max, ImU32 fill, float round) {
        pen.list.AddRectFilled(pen.at(tip + min), pen.at(tip + max), fill, pen.px(round));
        pen.list.AddRect(pen.at(tip + min), pen.at(tip + max), kInk, pen.px(round), 0, pen.px(4.0f));
    };
    box({-13, -86}, {13, 0}, kSkin, 12);    // the pointing finger
    box({-30, -150}, {42, -70}, kSkin, 20); // the fist
    box({16, -112}, {50, -84}, kSkin, 10);  // the thumb across it
    pen.list.AddRectFilled(pen.at(tip + Vec2(-34, -190)), pen.at(tip + Vec2(46, -146)),
                           IM_COL32(70, 110, 190, 255),
                           pen.px(8)); // the cuff
}

void ShopGuide::drawNotice(const Pen& pen, const std::string& text) const {
    const float size = pen.px(kNoticePixels);
    const float wrap = pen.px(900.0f);
    // Size and wrap must match the AddText call below, or the box would not fit the lines as they
    // break.
    const ImVec2 extent = pen.font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    // The middle of the logical width. The box grows evenly around this point, so a longer notice
    // spreads both up and down. With equal axis factors, a full 900 unit line plus padding is 960
    // wide and leaves 60 on each side.
    const Vec2 centre(540.0f, 1520.0f);
    const ImVec2 c = pen.at(centre);
    const float padX = pen.px(30.0f), padY = pen.px(22.0f);
    const ImVec2 min(c.x - extent.x * 0.5f - padX, c.y - extent.y * 0.5f - padY);
    const ImVec2 max(c.x + extent.x * 0.5f + padX, c.y + extent.y * 0.5f + padY);
    pen.list.AddRectFilled(min, max, IM_COL32(30, 20, 14, 235), pen.px(24));
    pen.list.AddRect(min, max, kGold, pen.px(24), 0, pen.px(5));
    pen.list.AddText(pen.font, size, ImVec2(min.x + padX, min.y + padY), IM_COL32(255, 246, 228, 255),
                     text.c_str(), nullptr, wrap);
}

} // namespace smithyard
