// A rect sits relative to its nearest parent rect. The parent is remembered between frames, so every way the
// chain can change must show at the next read: a parent moved, a rect added or destroyed on the way up, a
// root that gained a parent, a chain deeper than the remembered one.
#include "engine/ui/UiRect.h"
#include "engine/assembly/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The holder has no rect, so the item's nearest parent rect is the panel's: (100, 200) + (10, 20)
// puts the item at (110, 220). Members initialise in the order they are declared, so the scene
// must come first and each object before its rect.
struct Panels {
    Scene scene;
    SceneObject& panel = scene.createObject("Panel");
    SceneObject& holder = scene.createObject("Holder", &panel.node());
    SceneObject& item = scene.createObject("Item", &holder.node());
    SceneObject& other = scene.createObject("Other");
    UiRect& panelRect = rectOn(panel, {100, 200});
    UiRect& itemRect = rectOn(item, {10, 20});
    UiRect& otherRect = rectOn(other, {500, 600});

    // Sets the place relative to the parent rect, not on the screen. It is static so that the
    // changes below can add rects too.
    static UiRect& rectOn(SceneObject& o, Vec2 at) {
        UiRect& r = o.addComponent<UiRect>();
        r.position = at;
        return r;
    }
};

struct ChainChange {
    std::string what;
    std::function<void(Panels&)> change;
    Vec2 itemOnScreen;
};

TEST(UiRect, TheRememberedParentFollowsEveryChangeOfTheChain) {
    const std::vector<ChainChange> changes = {
        {"nothing", [](Panels&) {}, {110, 220}},
        {"the holder moves under another rect",
         [](Panels& p) { p.holder.node().setParent(&p.other.node(), false); },
         {510, 620}},
        {"the holder gets a rect of its own",
         [](Panels& p) {
             // The new rect joins the sum: 100 + 1 + 10 = 111 and 200 + 2 + 20 = 222.
             Panels::rectOn(p.holder, {1, 2});
         },
         {111, 222}},
        {"the panel's rect is destroyed", [](Panels& p) { p.scene.destroy(p.panelRect); }, {10, 20}},
        {"the panel is destroyed", [](Panels& p) { p.scene.destroy(p.panel); }, {10, 20}},
        {"the item moves to the root", [](Panels& p) { p.item.node().setParent(nullptr, false); }, {10, 20}},
        {"the item moves straight under the other rect",
         [](Panels& p) { p.item.node().setParent(&p.other.node(), false); },
         {510, 620}},
        {"the panel goes under the other rect",
         [](Panels& p) { p.panel.node().setParent(&p.other.node(), false); },
         {610, 820}},
        {"a rect-less root takes the panel, then a rect takes that root",
         [](Panels& p) {
             SceneObject& root = p.scene.createObject("Root");
             p.panel.node().setParent(&root.node(), false);
             (void)p.itemRect.screenPosition();
             // The read just before this makes the item remember a chain whose root has no rect;
             // the rect added now must still count, 1000 + 100 + 10 = 1110.
             Panels::rectOn(root, {1000, 1000});
         },
         {1110, 1220}},
        {"a chain deeper than is remembered",
         [](Panels& p) {
             Node* at = &p.other.node();
             // Six links without rects lie between the item and the other rect, and they add
             // nothing: 500 + 10 = 510.
             for (int i = 0; i < 6; ++i)
                 at = &p.scene.createObject("Link" + std::to_string(i), at).node();
             p.item.node().setParent(at, false);
         },
         {510, 620}},
    };
    for (const ChainChange& c : changes) {
        SCOPED_TRACE(c.what);
        // Each change starts from a fresh scene, so none builds on the one before.
        Panels p;
        EXPECT_EQ(p.itemRect.screenPosition(), Vec2(110, 220)); // remembered from here on
        // No frame is stepped between the change and the read, so the new chain has to show at
        // once.
        c.change(p);
        EXPECT_EQ(p.itemRect.screenPosition(), c.itemOnScreen);
        // Writing must take off the same parent offset that reading adds: with the panel at (100,
        // 200), the item's own position becomes (−100, −200).
        p.itemRect.setScreenPosition({0, 0});
        EXPECT_EQ(p.itemRect.screenPosition(), Vec2(0, 0));
    }
}

} // namespace
