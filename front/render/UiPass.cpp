/*
 * Turns a scene into rectangles and text on an ImGui draw list. `draw` first sets the mapping from
 * logical to drawable pixels, which the other methods read, so none of them gives right positions
 * before it. It then draws the texts placed in the world, flattens the scene tree into `elements_`
 * through `collect`, sorts that list, looks up the held button and passes each element to
 * `drawElement`. Both kinds of text end in `drawText`, which works in drawable pixels only. The
 * element list and `pressed_` hold bare pointers into the scene, refilled on each `draw`.
 */
#include "front/render/UiPass.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "front/render/CameraView.h"
#include "front/render/GameRenderer.h"

#include <imgui.h>

#include <algorithm>

namespace front {

using engine::Vec2;
using engine::Vec4;

namespace {

// Stands in for a world text whose font size is zero or less; like a given size, it is multiplied
// by `pixelScale_`.
constexpr float kWorldTextPixels = 40.0f;
constexpr float kBadgeSize = 120.0f;  // logical pixels
constexpr float kMaxRounding = 30.0f; // logical pixels: panels keep square-ish corners

ImU32 packed(Vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec2 im(Vec2 v) {
    return ImVec2(v.x, v.y);
}

// Any name other than "left" or "right", the empty one included, means centred.
int alignmentOf(const std::string& name) {
    return name == "left" ? -1 : name == "right" ? 1 : 0;
}

// The button whose object is pressed while the pointer is held: the topmost element's, or one above it.
const engine::SceneObject* heldButton(const engine::Scene& scene) {
    const engine::Input& input = scene.input();
    if (!input.held()) return nullptr;
    const auto hits = scene.ui().hitTest(input.pointer());
    if (hits.empty()) return nullptr;
    // Climbing the parents lets a press on a button's label count for the button. Only the first
    // hit is followed, so an element lying over a button without being its descendant hides it
    // from this search.
    for (const engine::Node* n = &hits.front()->node(); n; n = n->parent())
        if (n->object().getComponent<engine::Button>()) return &n->object();
    return nullptr;
}

// Searches the whole subtree but not `o` itself. A disabled image counts too, since only the
// component's presence is tested.
bool hasImageBelow(const engine::SceneObject& o) {
    for (const engine::Node* child : o.node().children())
        if (child->object().getComponent<engine::Image>() || hasImageBelow(child->object())) return true;
    return false;
}

} // namespace

Vec2 UiPass::toDrawable(Vec2 logical) const {
    return origin_ + logical * axisScale_;
}

// Walks depth first, parents before children, with `index` shared by the whole walk so that it
// numbers objects in drawing order. An object's position is scaled by its parents only, while its
// own scale affects its size and its descendants: under a parent at (100, 100) with scale 2, a
// position of (10, 0) gives a centre of (120, 100).
void UiPass::collect(const engine::SceneObject& o, int order, Vec2 parentCentre, Vec2 parentScale,
                     int& index) {
    if (!o.activeInHierarchy()) return;
    // A nested canvas replaces the inherited order for its whole subtree; objects under no canvas
    // keep order 0.
    if (const auto* canvas = o.getComponent<engine::Canvas>()) order = canvas->sortingOrder;
    const engine::Vec3 local = o.node().localScale();
    const Vec2 scale = parentScale * Vec2(local.x, local.y);
    Vec2 centre = parentCentre;
    // An object without a rect draws nothing but still hands its parent's centre and its own scale
    // on to its children.
    if (const auto* rect = o.getComponent<engine::UiRect>()) {
        centre = parentCentre + rect->position * parentScale;
        elements_.push_back({order, index, &o, centre, scale});
    }
    ++index;
    for (const engine::Node* child : o.node().children())
        collect(child->object(), order, centre, scale, index);
}

void UiPass::drawText(ImDrawList& list, const char* text, Vec2 min, Vec2 max, float pixels, int align,
                      Vec4 colour) const {
    const Vec2 box = max - min;
    if (pixels <= 0.0f) {
        // Fitted to its rect: most of its height, narrowed until it fits the width.
        pixels = box.y * 0.62f;
        // In a 200 by 50 box the text starts at 31 pixels; if it is then 235 wide, over the
        // allowed 188, it shrinks by 188/235 to 24.8.
        const float width = font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text).x;
        if (width > box.x * 0.94f) pixels *= box.x * 0.94f / width;
    }
    const ImVec2 size = font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
    Vec2 at;
    at.y = min.y + (box.y - size.y) * 0.5f;
    at.x = align < 0   ? min.x + box.x * 0.03f
           : align > 0 ? max.x - size.x - box.x * 0.03f
                       : min.x + (box.x - size.x) * 0.5f;
    // A dark edge keeps light text readable over the busy world; dark text sits on its own panels.
    const float luminance = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
    if (luminance > 0.5f) {
        const float edge = std::max(1.0f, pixels * 0.05f);
        const ImU32 shadow = packed(Vec4(0.1f, 0.06f, 0.04f, 0.7f * colour.a));
        // The copies go in before the text itself so that they lie under it, and their alpha
        // follows the text's, so a fading text takes its edge along.
        for (const Vec2 d :
             {Vec2(-edge, 0), Vec2(edge, 0), Vec2(0, -edge), Vec2(0, edge), Vec2(edge, edge * 1.5f)})
            list.AddText(font_, pixels, im(at + d), shadow, text);
    }
    list.AddText(font_, pixels, im(at), packed(colour), text);
}

void UiPass::drawElement(const Element& e, ImDrawList& list) const {
    // Never null here, because `collect` only lists objects that have a rect.
    const auto* rect = e.object->getComponent<engine::UiRect>();
    // The absolute value keeps `min` below `max` when a negative scale mirrors an element.
    const Vec2 half = rect->size * 0.5f * glm::abs(e.scale);
    const Vec2 min = toDrawable(e.centre - half), max = toDrawable(e.centre + half);
    // Small square pictures (markers, notice dots) are round badges; the rest have modest corners.
    const Vec2 extent = max - min;
    // Squareness is judged in drawable pixels, with a tolerance of one for uneven axis scales, but
    // the size limit applies to the rect's own logical width, before any node scale.
    const bool badge = std::abs(extent.x - extent.y) < 1.0f && rect->size.x <= kBadgeSize;
    const float rounding =
        badge ? extent.x * 0.5f : std::min(std::min(extent.x, extent.y) * 0.2f, kMaxRounding * pixelScale_);

    if (const auto* slider = e.object->getComponent<engine::Slider>()) {
        const Vec2 pad(3.0f * pixelScale_);
        list.AddRectFilled(im(min - pad), im(max + pad), packed(Vec4(0.08f, 0.06f, 0.05f, 0.8f)), rounding);
        // A slider without a fill image of its own shows its value in the usual green.
        if (!hasImageBelow(*e.object)) {
            // An empty or reversed range counts as share 0, which avoids a division by zero; a
            // value of 25 in 0 to 100 fills a quarter.
            const float range = slider->maxValue - slider->minValue;
            const float share =
                range > 0.0f ? std::clamp((slider->value - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            if (share > 0.0f)
                list.AddRectFilled(im(min), im(Vec2(min.x + (max.x - min.x) * share, max.y)),
                                   packed(Vec4(0.3f, 0.8f, 0.3f, 1.0f)), rounding);
        }
    }
    if (const auto* image = e.object->getComponent<engine::Image>(); image && image->enabled()) {
        Vec4 colour = image->color;
        const auto* button = e.object->getComponent<engine::Button>();
        // Moves the colour 60% of the way to grey and keeps its alpha: a white channel becomes 0.4
        // + 0.27 = 0.67.
        if (button && !button->interactable)
            colour = Vec4(glm::mix(engine::Vec3(colour), engine::Vec3(Vec4(0.45f)), 0.6f), colour.a);
        // Only a button that can be pressed looks pressed: a greyed one gives no feedback.
        if (button && button->interactable && e.object == pressed_)
            colour = Vec4(engine::Vec3(colour) * 0.78f, colour.a);
        const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (fill > 0.0f) {
            // The fill grows from the left edge, and the drop shadow and outline follow the filled
            // part, not the full rect.
            const Vec2 fillMax(min.x + (max.x - min.x) * fill, max.y);
            if (colour.a > 0.9f && button) {
                const Vec2 drop(0, 5.0f * pixelScale_);
                list.AddRectFilled(im(min + drop), im(fillMax + drop), packed(Vec4(0, 0, 0, 0.3f)), rounding);
            }
            list.AddRectFilled(im(min), im(fillMax), packed(colour), rounding);
            if (button)
                list.AddRect(im(min), im(fillMax), packed(Vec4(engine::Vec3(colour) * 0.6f, colour.a)),
                             rounding, 0, 3.0f * pixelScale_);
        }
    }
    if (const auto* text = e.object->getComponent<engine::Text>(); text && !text->text.empty()) {
        Vec4 colour = text->color;
        // Only the direct parent is asked, so a label nested deeper in a greyed button is not
        // dimmed.
        const auto* button = e.object->node().parent()
                                 ? e.object->node().parent()->object().getComponent<engine::Button>()
                                 : nullptr;
        if (button && !button->interactable) colour.a *= 0.6f;
        // A font size of zero stays zero after scaling, which makes `drawText` fit the text to its
        // rect.
        drawText(list, text->text.c_str(), min, max, text->fontSize * pixelScale_ * std::abs(e.scale.y),
                 alignmentOf(text->alignment), colour);
    }
}

void UiPass::drawWorldTexts(const engine::Scene& scene, const CameraView& view, ImDrawList& list) const {
    for (const engine::Text* text : scene.findAll<engine::Text>()) {
        // A text with a rect belongs to the canvases and is drawn by `drawElement`; skipping it
        // here avoids drawing it twice.
        if (text->text.empty() || text->object().getComponent<engine::UiRect>()) continue;
        const engine::Vec4 clip = view.viewProjection() * engine::Vec4(text->node().position(), 1.0f);
        // In a perspective view such a point is level with the eye or behind it, where the divide
        // by w gives no usable screen position.
        if (clip.w <= 0.0f) continue;
        const Vec2 at = toDrawable(view.toScreen(text->node().position(), GameRenderer::kLogicalScreen));
        const float pixels = (text->fontSize > 0 ? text->fontSize : kWorldTextPixels) * pixelScale_;
        const ImVec2 size = font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text->text.c_str());
        const Vec2 pad(pixels * 0.45f, pixels * 0.18f);
        const Vec2 min = at - Vec2(size.x, size.y) * 0.5f - pad, max = at + Vec2(size.x, size.y) * 0.5f + pad;
        list.AddRectFilled(im(min), im(max), packed(Vec4(0.12f, 0.08f, 0.06f, 0.78f)), pixels * 0.4f);
        list.AddRect(im(min), im(max), packed(Vec4(0.95f, 0.78f, 0.35f, 0.9f)), pixels * 0.4f, 0,
                     2.0f * pixelScale_);
        // The box is the measured text plus equal padding on both sides, so centring puts the text
        // back exactly around `at`.
        drawText(list, text->text.c_str(), min, max, pixels, 0, text->color);
    }
}

void UiPass::draw(const engine::Scene& scene, const Viewport& viewport, const CameraView* view,
                  ImDrawList& list) {
    origin_ = Vec2(static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    // Each axis maps exactly onto the viewport, whose sides are whole pixels; sizes follow the height.
    axisScale_ = Vec2(static_cast<float>(viewport.width), static_cast<float>(viewport.height)) /
                 GameRenderer::kLogicalScreen;
    pixelScale_ = axisScale_.y;
    // Intersects with the clip rectangle already on the list, and must be matched by the pop at
    // the end.
    list.PushClipRect(im(origin_), im(origin_ + Vec2(viewport.width, viewport.height)), true);
    if (view) drawWorldTexts(scene, *view, list);

    elements_.clear();
    int index = 0;
    for (const engine::SceneObject* root : scene.roots())
        collect(*root, 0, Vec2(0.0f), Vec2(1.0f), index);
    // Canvas order decides first, then walk order: order 0 with index 9 is drawn before order 1
    // with index 3.
    std::stable_sort(elements_.begin(), elements_.end(), [](const Element& a, const Element& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    // Must be set before the loop below, where `drawElement` compares each object with it.
    pressed_ = heldButton(scene);
    for (const Element& e : elements_)
        drawElement(e, list);
    list.PopClipRect();
}

} // namespace front
