// Pointer input: UI presses and clicks (topmost first), taps on the nearest collider, and the camera
// projection that places markers and aims taps.
#include "engine/input/Input.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the callbacks an object receives, so a test can tell a tap from a bare press or release.
// Clicks are recorded separately, through the button's own listener in the fixture.
class TapCounter : public Component {
    ENGINE_COMPONENT(TapCounter)
public:
    int taps = 0, downs = 0, ups = 0;
    void onTap() override { ++taps; }
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
};
ENGINE_DEFINE_COMPONENT(TapCounter)

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        SceneObject& cam = scene.createObject("Camera");
        cam.setTag("MainCamera");
        // Ten units up and ten back, looking down at 45 degrees, so the centre of the view meets
        // the ground at the origin: (0, 10, -10) + 10 * (0, -1, 1) = (0, 0, 0). The boxes stand
        // near there, in front of the camera.
        cam.node().setPosition(Vec3(0, 10, -10));
        cam.node().setForward(Vec3(0, -1, 1));
        camera = &cam.addComponent<Camera>();
        canvas = &scene.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->setLayer(scene.layerNamed("UI"));
    }
    // Without a parent the button goes straight under the canvas. The listener keeps the name
    // pointer, not a copy, so pass a string that outlives the scene, such as a literal.
    SceneObject& button(const char* name, Vec2 at, Node* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent ? parent : &canvas->node());
        o.addComponent<UiRect>().position = at;
        o.addComponent<Button>().onClick.addListener([this, name] { clicks.push_back(name); });
        o.addComponent<TapCounter>();
        return o;
    }
    SceneObject& box(const char* name, Vec3 at) {
        SceneObject& o = scene.createObject(name);
        o.node().setPosition(at);
        o.addComponent<BoxCollider>();
        o.addComponent<TapCounter>();
        return o;
    }
    Vec2 screenOf(Vec3 world) const {
        const Vec3 s = camera->worldToScreen(world);
        return {s.x, s.y};
    }
    Scene scene;
    Camera* camera = nullptr;
    SceneObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(InputTest, ProjectionAndRayAgree) {
    const Vec3 world(2, 0, 5);
    const Vec3 s = camera->worldToScreen(world);
    EXPECT_GT(s.z, 0.0f);
    const Ray ray = camera->screenRay({s.x, s.y});
    const Vec3 toWorld = glm::normalize(world - ray.origin);
    EXPECT_NEAR(glm::dot(toWorld, ray.direction), 1.0f, 1e-5f);
    // +x is to the right of the screen and nearer points are lower on it.
    EXPECT_GT(camera->worldToScreen({3, 0, 5}).x, s.x);
    // Lower on the screen means a larger y: screen y runs downwards.
    EXPECT_GT(camera->worldToScreen({2, 0, 2}).y, s.y);
}

TEST_F(InputTest, HitTestListsTopmostFirst) {
    SceneObject& under = button("under", {100, 100});
    SceneObject& over = button("over", {110, 100});
    // The point lies between the two centres, 5 units from each, so both rectangles contain it.
    // The button made later under the same parent is drawn on top and must come first.
    const auto hits = scene.ui().hitTest({105, 100});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], &over);
    EXPECT_EQ(hits[1], &under);
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    SceneObject& a = button("a", {100, 100});
    button("b", {400, 100});
    scene.input().tap({100, 100});
    scene.step(0.02f);
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});

    // Press and release fall in different frames here, so the input has to remember the pressed
    // button across a step.
    scene.input().press({100, 100});
    scene.step(0.02f);
    scene.input().release({400, 100});
    scene.step(0.02f);
    EXPECT_EQ(clicks.size(), 1u); // released elsewhere
    EXPECT_EQ(a.getComponent<TapCounter>()->downs, 2);
    // One release came from the tap and one from the drag: the button that was pressed hears the
    // release even when the pointer has moved over another.
    EXPECT_EQ(a.getComponent<TapCounter>()->ups, 2);

    a.getComponent<Button>()->interactable = false;
    scene.input().tap({100, 100});
    scene.step(0.02f);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputTest, TapsReachTheNearestColliderAndNotThroughTheInterface) {
    SceneObject& far = box("far", {0, 0, 8});
    SceneObject& near = box("near", {0, 0, 3});
    const Vec2 aim = screenOf({0, 0, 3});
    EXPECT_EQ(scene.physics().raycast(camera->screenRay(aim)), &near);
    scene.input().tap(aim);
    scene.step(0.02f);
    EXPECT_EQ(near.getComponent<TapCounter>()->taps, 1);
    EXPECT_EQ(far.getComponent<TapCounter>()->taps, 0);
    // The flag lasts for a single frame: the next step clears it although no new input was queued.
    EXPECT_TRUE(scene.input().pressedThisFrame());
    scene.step(0.02f);
    EXPECT_FALSE(scene.input().pressedThisFrame());

    // A button over the same screen point takes the tap, so the box behind keeps its count of 1.
    button("cover", aim);
    scene.input().tap(aim);
    scene.step(0.02f);
    EXPECT_EQ(near.getComponent<TapCounter>()->taps, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"cover"});
}

TEST_F(InputTest, ListenersHearEachTapAndClickAfterTheGameUntilTheyStop) {
    SceneObject& crate = box("crate", {0, 0, 3});
    SceneObject& ok = button("ok", {100, 100});
    std::vector<std::string> heard;
    const int taps = scene.input().listenToTaps([&](SceneObject& o) {
        heard.push_back("tap " + o.name() + " after " + std::to_string(o.getComponent<TapCounter>()->taps));
    });
    scene.input().listenToClicks([&](Button& b) { heard.push_back("click " + b.object().name()); });
    // All of these are queued before one step, which must handle them in order within the frame.
    // The listener reads a count of 1 because the box's own onTap has already run.
    scene.input().tap(screenOf({0, 0, 3}));
    scene.input().tap({100, 100});
    scene.input().press({100, 100});
    scene.input().release({400, 100}); // not a click
    scene.step(0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{"tap crate after 1", "click ok"}));

    // Only the listener goes, by the handle it was given; the crate itself still counts its second
    // tap.
    scene.input().stopListening(taps);
    scene.input().tap(screenOf({0, 0, 3}));
    scene.step(0.02f);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(crate.getComponent<TapCounter>()->taps, 2);
    // One press from the tap and one from the drag that ended elsewhere.
    EXPECT_EQ(ok.getComponent<TapCounter>()->downs, 2);
}

} // namespace
