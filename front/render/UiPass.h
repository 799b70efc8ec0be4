#pragma once
// UiPass: the 2D part of a frame, into an ImGui draw list (anti-aliased shapes and text). Price tags and
// other texts placed in the world come first, under the canvases; then every canvas by sortingOrder, each
// drawn in hierarchy order, which is the reverse of the order the hit test finds them in.
#include "engine/core/Math.h"

#include <vector>

struct ImDrawList;
struct ImFont;

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace front {

class CameraView;
struct Viewport;

class UiPass {
public:
    explicit UiPass(ImFont* font) : font_(font) {}
    void draw(const engine::Scene& scene, const Viewport& viewport, const CameraView* view, ImDrawList& list);

    static constexpr float kFontPixels = 64.0f; // the size the font is loaded at; drawn scaled from it

private:
    struct Element {
        int order;
        int index;
        const engine::SceneObject* object;
        engine::Vec2 centre; // logical pixels, with the scale of the nodes above applied
        engine::Vec2 scale;
    };
    void collect(const engine::SceneObject& object, int order, engine::Vec2 parentCentre,
                 engine::Vec2 parentScale, int& index);
    void drawWorldTexts(const engine::Scene& scene, const CameraView& view, ImDrawList& list) const;
    void drawElement(const Element& e, ImDrawList& list) const;
    void drawText(ImDrawList& list, const char* text, engine::Vec2 min, engine::Vec2 max, float pixels,
                  int align, engine::Vec4 colour) const;
    engine::Vec2 toDrawable(engine::Vec2 logical) const;

    ImFont* font_;
    std::vector<Element> elements_;
    const engine::SceneObject* pressed_ = nullptr;
    engine::Vec2 origin_{0.0f};
    engine::Vec2 axisScale_{1.0f};
    float pixelScale_ = 1.0f;
};

} // namespace front
