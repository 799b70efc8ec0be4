// The user interface as drawn into ImGui's list, read back from the list's vertices (no OpenGL needed):
// where an element lands in a letterboxed window, how much of a fill image shows, which canvas is on top.
#include "front/render/UiPass.h"
#include "engine/assembly/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "front/render/FontLocator.h"
#include "front/render/GameRenderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>

namespace {

using engine::Vec2;
using engine::Vec4;

// Starts inside out, so the first matching vertex sets both corners. A negative firstVertex means
// that nothing has matched yet.
struct Extent {
    Vec2 min{1e9f}, max{-1e9f};
    int firstVertex = -1;
};

class UiPassTest : public ::testing::Test {
protected:
    // The order matters: the context must exist before its IO is touched, and the font must be in
    // a built atlas before the first NewFrame.
    UiPassTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr; // no imgui.ini read or written: tests run side by side in one folder
        const auto path = front::FontLocator::find("DejaVu Sans:bold", "DejaVuSans-Bold.ttf");
        font = io.Fonts->AddFontFromFileTTF(path.c_str(), front::UiPass::kFontPixels);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h); // builds the atlas, as a back end would
        // NewFrame wants a display size and a time step. Where the elements land follows from the
        // viewport that draw() passes on, so tests with other window sizes leave this alone.
        io.DisplaySize = ImVec2(1000, 1000);
        io.DeltaTime = 1.0f / 60;
    }
    ~UiPassTest() override { ImGui::DestroyContext(); }

    // The position is the centre of the element, measured from the centre of its parent element.
    // The colour doubles as a label: extentOf() finds the element's vertices by it, so elements to
    // be told apart need different colours.
    engine::SceneObject& element(engine::SceneObject* parent, Vec2 at, Vec2 size, Vec4 colour) {
        engine::SceneObject& o = scene.createObject("Element", parent ? &parent->node() : nullptr);
        auto& rect = o.addComponent<engine::UiRect>();
        rect.position = at;
        rect.size = size;
        o.addComponent<engine::Image>().color = colour;
        return o;
    }
    engine::SceneObject& canvas(int order) {
        engine::SceneObject& o = scene.createObject("Canvas");
        o.addComponent<engine::Canvas>().sortingOrder = order;
        return o;
    }
    // Draws one frame into a window of the given size, letterboxed, and reads back the list.
    ImDrawList& draw(int width, int height) {
        // Starting a frame empties the list of the frame before, so the returned list holds this
        // draw alone. It must be read before the next call, which reuses it.
        ImGui::NewFrame();
        // The smaller ratio lets the whole screen fit: for 1000 by 1000 it is 1000 / 1920 = 0.52,
        // not 1000 / 1080 = 0.93, and the bars fall left and right.
        const float scale = std::min(width / 1080.0f, height / 1920.0f);
        front::Viewport viewport;
        viewport.width = static_cast<int>(std::lround(1080 * scale));
        viewport.height = static_cast<int>(std::lround(1920 * scale));
        viewport.x = (width - viewport.width) / 2;
        viewport.y = (height - viewport.height) / 2;
        viewport.drawableWidth = width;
        viewport.drawableHeight = height;
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        front::UiPass(font).draw(scene, viewport, nullptr, list);
        ImGui::EndFrame();
        return list;
    }
    // Compares packed colours exactly, so an element drawn with any tint or fade would not be
    // found. No match gives nullopt, which the tests read as "not drawn".
    static std::optional<Extent> extentOf(const ImDrawList& list, Vec4 colour) {
        const ImU32 wanted = ImGui::ColorConvertFloat4ToU32(ImVec4(colour.r, colour.g, colour.b, colour.a));
        Extent e;
        for (int i = 0; i < list.VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list.VtxBuffer[i];
            if (v.col != wanted) continue;
            // Vertices are appended in drawing order, so a higher first index means drawn later
            // and therefore on top.
            if (e.firstVertex < 0) e.firstVertex = i;
            e.min = glm::min(e.min, Vec2(v.pos.x, v.pos.y));
            e.max = glm::max(e.max, Vec2(v.pos.x, v.pos.y));
        }
        if (e.firstVertex < 0) return std::nullopt;
        return e;
    }

    engine::Scene scene;
    // Belongs to ImGui's atlas and goes with the context; nothing here frees it.
    ImFont* font = nullptr;
};

const Vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(UiPassTest, PlacesTheLogicalScreenInTheLetterbox) {
    // A square window: the portrait screen is 562 px wide in the middle, the full height tall.
    engine::SceneObject& root = canvas(0);
    element(&root, {540, 960}, {1080, 1920}, kRed);
    engine::SceneObject& panel = element(&root, {270, 480}, {200, 200}, kGreen);
    element(&panel, {100, 0}, {100, 100}, kBlue); // relative to the panel

    const ImDrawList& list = draw(1000, 1000);
    const float scale = 1000.0f / 1920.0f;
    // Whole-number division, as in draw(), so both drop the same half pixel.
    const float left = (1000 - std::lround(1080 * scale)) / 2;
    const auto screen = extentOf(list, kRed);
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->min.x, left, 1.0f);
    EXPECT_NEAR(screen->max.x, left + 1080 * scale, 1.5f);
    EXPECT_NEAR(screen->min.y, 0, 1.0f);
    EXPECT_NEAR(screen->max.y, 1000, 1.0f);
    const auto child = extentOf(list, kBlue);
    ASSERT_TRUE(child);
    // The panel's 270 plus the child's 100 gives 370 on the logical screen, which is then scaled
    // and moved past the left bar. An offset taken from the panel's corner would land at 270
    // instead.
    EXPECT_NEAR((child->min.x + child->max.x) / 2, left + 370 * scale, 1.0f);
    EXPECT_NEAR((child->min.y + child->max.y) / 2, 480 * scale, 1.0f);
}

TEST_F(UiPassTest, AFillImageShowsItsShareFromTheLeft) {
    engine::SceneObject& root = canvas(0);
    for (const float fill : {0.0f, 0.25f, 1.0f}) {
        engine::SceneObject& bar = element(&root, {540, 960}, {400, 40}, kGreen);
        bar.getComponent<engine::Image>()->fillAmount = fill;
        const ImDrawList& list = draw(1080, 1920);
        const auto shown = extentOf(list, kGreen);
        // Not even a bar of zero width may be emitted: its vertices would carry the colour and be
        // found.
        if (fill == 0.0f) {
            EXPECT_FALSE(shown) << "an empty fill draws nothing";
        } else {
            ASSERT_TRUE(shown) << fill;
            EXPECT_NEAR(shown->min.x, 340, 1.0f) << fill;
            // The bar is 400 wide around 540, so it starts at 340; a fill of 0.25 ends at 440.
            EXPECT_NEAR(shown->max.x, 340 + 400 * fill, 1.0f) << fill;
        }
        // The bars share one colour, so one left over from this round would be counted in the next
        // extent.
        scene.destroy(bar);
        scene.step(0.0f);
    }
}

TEST_F(UiPassTest, ASliderWithoutAFillImageShowsItsValue) {
    engine::SceneObject& root = canvas(0);
    engine::SceneObject& bar = scene.createObject("Slider", &root.node());
    auto& rect = bar.addComponent<engine::UiRect>();
    rect.position = {540, 960};
    rect.size = {400, 40};
    auto& slider = bar.addComponent<engine::Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    slider.value = 17.5f;
    // No Image is added here, so the fill has to be looked up by the pass's own green. The value
    // 17.5 lies at 0.75 of the range 10 to 20, which puts the right edge at 640.
    const auto fill = extentOf(draw(1080, 1920), Vec4(0.3f, 0.8f, 0.3f, 1.0f));
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->min.x, 340, 1.0f);
    EXPECT_NEAR(fill->max.x, 340 + 400 * 0.75f, 1.0f);
}

TEST_F(UiPassTest, AHigherCanvasIsDrawnOverALowerOneAndHiddenElementsNotAtAll) {
    engine::SceneObject& top = canvas(5); // first in the hierarchy, yet on top
    element(&top, {540, 960}, {300, 300}, kRed);
    engine::SceneObject& bottom = canvas(0);
    element(&bottom, {540, 960}, {300, 300}, kGreen);
    // Switched off but still in the scene, so its absence below comes from its state and not from
    // a missing element.
    element(&bottom, {540, 960}, {100, 100}, kBlue).setActive(false);

    const ImDrawList& list = draw(1080, 1920);
    const auto red = extentOf(list, kRed), green = extentOf(list, kGreen);
    ASSERT_TRUE(red && green);
    EXPECT_GT(red->firstVertex, green->firstVertex);
    EXPECT_FALSE(extentOf(list, kBlue));
}

TEST_F(UiPassTest, TextIsFittedToItsRectAndAlignedAsAsked) {
    engine::SceneObject& root = canvas(0);
    engine::SceneObject& label = scene.createObject("Label", &root.node());
    auto& rect = label.addComponent<engine::UiRect>();
    rect.position = {540, 960};
    rect.size = {300, 100};
    auto& text = label.addComponent<engine::Text>();
    text.text = "A rather long label for its box";
    text.color = kBlue;
    // The rect spans 390 to 690 on the logical screen, 195 to 345 in this window. The long label
    // nearly fills it under each alignment, so the edges are checked for all three and the middle
    // only for "center".
    for (const char* align : {"left", "center", "right"}) {
        text.alignment = align;
        const auto drawn = extentOf(draw(540, 960), kBlue);
        ASSERT_TRUE(drawn) << align;
        EXPECT_GE(drawn->min.x, 195.0f - 1.0f) << align; // a half-size window: half of every figure
        EXPECT_LE(drawn->max.x, 345.0f + 1.0f) << align;
        EXPECT_GT(drawn->max.x - drawn->min.x, 125.0f) << align << ": narrowed to the width, not much more";
        const float middle = (drawn->min.x + drawn->max.x) / 2;
        if (std::string(align) == "center") {
            EXPECT_NEAR(middle, 270, 2.0f);
        }
    }
    // No font size is set yet, so the height of the rect is the limit: 100 logical pixels, 50 in
    // the window. The glyphs stay somewhat below that.
    text.text = "Hi"; // short: as tall as the rect allows
    const auto fitted = extentOf(draw(540, 960), kBlue);
    ASSERT_TRUE(fitted);
    EXPECT_GT(fitted->max.y - fitted->min.y, 18.0f);
    EXPECT_LT(fitted->max.y - fitted->min.y, 50.0f);
    text.alignment = "left";
    // A given size takes over from the fitting: 30 becomes 15 in this window, though the rect has
    // room for more.
    text.fontSize = 30;
    const auto small = extentOf(draw(540, 960), kBlue);
    ASSERT_TRUE(small);
    EXPECT_LT(small->max.y - small->min.y, 16.0f);
    EXPECT_GT(small->max.y - small->min.y, 8.0f);
    // Left-aligned text starts 3 % of the rect's width inside its edge: 390 + 9 = 399, halved to
    // 199.5.
    EXPECT_NEAR(small->min.x, (390 + 300 * 0.03f) / 2, 2.0f);
}

} // namespace
