// The hit test lists every element under the point in the order they are drawn, topmost first: by canvas
// order, then later in the hierarchy above earlier. Hidden, disabled and see-through elements are not hit,
// and an object counts by its first rect.
#include "engine/assembly/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Screen {
    Scene scene;
    static constexpr Vec2 kPoint{100, 100};

    SceneObject& canvas(const char* name, int order, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent ? &parent->node() : nullptr);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }
    // An element over the point, whatever rect it sits in.
    SceneObject& element(const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent ? &parent->node() : nullptr);
        UiRect& rect = o.addComponent<UiRect>();
        rect.setScreenPosition(kPoint);
        return o;
    }
    std::vector<std::string> hits() {
        std::vector<std::string> names;
        for (const SceneObject* o : scene.ui().hitTest(kPoint))
            names.push_back(o->name());
        return names;
    }
};

TEST(UiHitTest, ListsTheElementsUnderThePointTopmostFirst) {
    Screen s;
    SceneObject& top = s.canvas("Top", 5);
    s.element("onTop", &top);
    SceneObject& main = s.canvas("Main", 0);
    SceneObject& panel = s.element("panel", &main);
    s.element("inPanel", &panel);
    s.element("later", &main);
    SceneObject& back = s.canvas("Back", -1, &main);
    s.element("behind", &back);
    s.element("bare"); // a root of its own, without a canvas: order 0, drawn after Main
    SceneObject& deep = s.element("deep", &panel);
    s.element("deeper", &deep);

    EXPECT_EQ(s.hits(), (std::vector<std::string>{"onTop", "bare", "later", "deeper", "deep", "inPanel",
                                                  "panel", "behind"}));
}

TEST(UiHitTest, HiddenDisabledAndSeeThroughElementsAreNotHit) {
    Screen s;
    SceneObject& main = s.canvas("Main", 0);
    SceneObject& hidden = s.element("hidden", &main);
    s.element("underHidden", &hidden);
    hidden.setActive(false);
    s.element("disabled", &main).getComponent<UiRect>()->setEnabled(false);
    s.element("seeThrough", &main).getComponent<UiRect>()->raycastTarget = false;
    // The first rect is the element: a second one over the point does not make it hit.
    SceneObject& elsewhere = s.scene.createObject("elsewhere", &main.node());
    elsewhere.addComponent<UiRect>().setScreenPosition({500, 500});
    elsewhere.addComponent<UiRect>().setScreenPosition(Screen::kPoint);
    SceneObject& gone = s.element("gone", &main);
    s.element("shown", &main);
    s.scene.destroy(gone);

    EXPECT_EQ(s.hits(), std::vector<std::string>{"shown"});
}

} // namespace
