// A crate pops up, and a tap releases its hire where the crate stands at that moment, runs its action
// once and removes the crate a tenth of a second later.
#include "game/economy/BoxCrate.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/frame/GameManager.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"

#include <gtest/gtest.h>

using namespace engine;
using game::BoxCrate;

namespace {

// Drops crates from a template into a scene with a real camera and colliders, so that a tap takes
// the same way as in play: a world point is projected to the screen, given to the input and
// handled in the next step. A crate gets its effect through the template before it is spawned, but
// its hire and action afterwards, since they are used at the tap. Times are counted in steps of
// 0.02 s, and the step inside each tap counts too. The last test reaches the crate through a
// counter that drops it.
constexpr float kDt = 0.02f;

// Carries no data: it marks what a crate released, so that findAll can count the copies and tell
// where they stand.
class CrateHire : public Component {
    ENGINE_COMPONENT(CrateHire)
};
ENGINE_DEFINE_COMPONENT(CrateHire)

class CrateEffect : public Component {
    // The same kind of mark for the effects, kept apart from the hires so that the two can be
    // counted separately.
    ENGINE_COMPONENT(CrateEffect)
};
ENGINE_DEFINE_COMPONENT(CrateEffect)

class BoxCrateTest : public ::testing::Test {
protected:
    BoxCrateTest() {
        SceneObject& cam = scene.createObject("Camera");
        cam.setTag("MainCamera");
        // From 20 up and 20 back, looking down at 45 degrees, the view is centred on the origin,
        // and the points tapped in these tests lie around it.
        cam.node().setPosition(Vec3(0, 20, -20));
        cam.node().setForward(Vec3(0, -1, 1));
        camera = &cam.addComponent<Camera>();

        crateTemplate = &scene.createTemplate("Crate");
        // A scale other than 1 shows that a crate grows back to its own size and not to a fixed
        // one.
        crateTemplate->node().setLocalScale(Vec3(2.0f));
        crateTemplate->addComponent<BoxCollider>();
        crateTemplate->addComponent<BoxCrate>();
        hireTemplate = &scene.createTemplate("Clerk");
        hireTemplate->addComponent<CrateHire>();
        effectTemplate = &scene.createTemplate("Puff");
        effectTemplate->addComponent<CrateEffect>();
    }
    BoxCrate& drop(Vec3 at, bool withEffect = false) {
        // Set on the template because the effect appears as soon as the crate is spawned; setting
        // it on the copy would be too late. It stays set for later drops in the same test.
        if (withEffect) crateTemplate->getComponent<BoxCrate>()->Particle.reset(effectTemplate);
        return *scene.spawn(*crateTemplate, at, identityRotation()).getComponent<BoxCrate>();
    }
    void tapAt(Vec3 world) {
        const Vec3 s = camera->worldToScreen(world);
        scene.input().tap({s.x, s.y});
        // The tap is handled in this step, so each call also moves time on by 0.02 s.
        scene.step(kDt);
    }
    std::vector<Vec3> hirePositions() const {
        std::vector<Vec3> out;
        for (auto* h : scene.findAll<CrateHire>())
            out.push_back(h->node().position());
        return out;
    }
    std::vector<Vec3> effectPositions() const {
        std::vector<Vec3> out;
        for (auto* e : scene.findAll<CrateEffect>())
            out.push_back(e->node().position());
        return out;
    }

    Scene scene;
    Camera* camera = nullptr;
    SceneObject* crateTemplate = nullptr;
    SceneObject* hireTemplate = nullptr;
    SceneObject* effectTemplate = nullptr;
};

TEST_F(BoxCrateTest, PopsUpFromNothingToItsOwnScaleWithAShortEffect) {
    BoxCrate& crate = drop({1, 0, 3}, true);
    // Checked without a step in between: spawning has already noted the full scale and set the
    // current one to zero.
    EXPECT_EQ(crate.ogScale, Vec3(2.0f));
    EXPECT_EQ(crate.node().localScale(), Vec3(0.0f));
    ASSERT_EQ(effectPositions(), std::vector<Vec3>{Vec3(1, 0, 3)});

    scene.run(0.2, kDt);
    EXPECT_EQ(crate.node().localScale(), Vec3(2.0f));
    // Brings the time to 0.98 s, just short of the effect's second; the 0.04 s after it lead to
    // 1.02 s, just past it.
    scene.run(0.78, kDt);
    EXPECT_EQ(effectPositions().size(), 1u) << "the appear effect lasts a second";
    scene.run(0.04, kDt);
    EXPECT_TRUE(effectPositions().empty());
}

TEST_F(BoxCrateTest, ReleasesItsHireWhereItStandsAtTheTapAndRunsItsActionOnce) {
    BoxCrate& crate = drop({0, 0, 0}, true);
    crate.willSpawn.reset(hireTemplate);
    int calls = 0;
    crate.Callback = [&] { ++calls; };
    // A reference that can be asked whether its object still exists; the plain `crate` must not be
    // used once the crate has been removed.
    Ref<SceneObject> crateObject(crate.object());
    scene.run(0.5, kDt);
    // The new place differs from the one where the crate was dropped, so a hire released at a
    // remembered starting point would be noticed.
    crate.node().setPosition({2, 0, 5}); // pushed along before the player gets to it
    scene.run(0.6, kDt);                 // the appear effect has gone by now

    tapAt({2, 0, 5});
    EXPECT_EQ(hirePositions(), std::vector<Vec3>{Vec3(2, 0, 5)});
    // The hire appears on the crate's spot, while the effect is placed 2 higher.
    EXPECT_EQ(effectPositions(), std::vector<Vec3>{Vec3(2, 2, 5)});
    EXPECT_EQ(calls, 1);

    // Still there for a moment: tapping it again releases nothing more.
    tapAt({2, 0, 5});
    EXPECT_EQ(hirePositions().size(), 1u);
    EXPECT_EQ(calls, 1);
    // The second tap used one step of 0.02 s, so this makes 0.06 s since the first tap; the next
    // 0.04 s reach the 0.1 s at which the crate goes. A second tap that restarted the wait would
    // keep it longer.
    scene.run(0.04, kDt);
    EXPECT_TRUE(crateObject.exists()) << "removed only 0.1 s after the tap";
    scene.run(0.04, kDt);
    EXPECT_FALSE(crateObject.exists());
}

// With no hire, action or effect set, the tap has nothing to release, and the removal must still
// take place.
TEST_F(BoxCrateTest, AnEmptyCrateJustDisappears) {
    BoxCrate& crate = drop({0, 0, 0});
    Ref<SceneObject> crateObject(crate.object());
    // Gives the crate time to grow to full size, so that there is something to tap.
    scene.run(0.3, kDt);
    tapAt({0, 0, 0});
    scene.run(0.12, kDt);
    EXPECT_FALSE(crateObject.exists());
    EXPECT_TRUE(hirePositions().empty());
    EXPECT_TRUE(effectPositions().empty());
}

// The counter takes its crate from the GameManager's template and puts its own opening into the
// crate, so the desk and the listeners have to wait for the tap.
TEST_F(BoxCrateTest, ACounterDroppedWithACrateOpensWhenTheCrateIsTapped) {
    auto& gm = scene.createObject("GameManager").addComponent<game::GameManager>();
    gm.crate.reset(crateTemplate);
    scene.createObject("Counters").addComponent<game::CounterManager>();
    SceneObject& counterObject = scene.createObject("Counter2");
    counterObject.node().setPosition({6, 0, 3});
    SceneObject& desk = scene.createObject("Desk");
    desk.setActive(false);
    auto& counter = counterObject.addComponent<game::Counter>();
    counter.desk.reset(&desk);
    int opened = 0;
    counter.OnActivate.addListener([&] { ++opened; });
    scene.step(kDt);

    // The second argument asks for the crate; the counter itself stays closed after this call.
    counter.ActivateCounter(1, true);
    const auto crates = scene.findAll<BoxCrate>();
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_EQ(crates[0]->node().position(), Vec3(6, 0, 3));
    scene.run(0.3, kDt);
    EXPECT_FALSE(counter.isActive) << "it waits for the tap";
    EXPECT_FALSE(desk.activeSelf());

    tapAt({6, 0, 3});
    EXPECT_TRUE(counter.isActive);
    EXPECT_TRUE(desk.activeSelf());
    EXPECT_EQ(opened, 1);
    scene.run(0.12, kDt);
    // The crates are looked up again, because the pointers in `crates` are no longer valid once
    // the crate has been removed.
    EXPECT_TRUE(scene.findAll<BoxCrate>().empty());
}

} // namespace
