// The casting machine and the anvil take the claiming clerk's item with a jump, work for their `Timer`
// with a slider on the "Hover" layer, and one second later hand the sword back, free again at that moment.
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/frame/Item.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "game/workshop/NPCAIclerk.h"
#include "game/workshop/SwordFlash.h"
#include "tests/game/workshop/WorkshopTestScene.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace workshoptest;
using engine::Vec3;
using game::Anvil;
using game::CastingMachine;
using game::NPCAIclerk;

namespace {

// Length of the jump that brings the item to the station. A full run is expected to take jump,
// `Timer` and hand-back together: 0.3 + 2 + 1 = 3.3 seconds for a two second timer.
constexpr double kJump = 0.3;
constexpr double kHandBack = 1.0;
// Three frames of 0.02 s, so 0.06 s. The tests see time only at frame ends, and each of the three
// phases of a run can be off by part of a frame.
constexpr double kFrameSlack = 3 * kDt;

struct StationWorld : World {
    explicit StationWorld(const PositionPlan& p)
        : World(workshopContent({p}, json::array({clerkObject("Clerk", Vec3(0, 0, -10))}))) {
        // One frame passes before any test calls into the stations, so the tests act on a running
        // scene and not on one that has only been loaded.
        step();
    }
    CastingMachine& machine() const { return get<CastingMachine>("Workshop/Machine0"); }
    Anvil& anvil() const { return get<Anvil>("Workshop/Anvil0"); }
    NPCAIclerk& clerk() const { return get<NPCAIclerk>("Clerk"); }
    engine::Animator& hammer() const { return get<engine::Animator>("Workshop/Anvil0/Hammer"); }
    // The z is fixed at 0 here and in `projected`, so a distance between the two results measures
    // screen x and y alone.
    Vec3 sliderAt(const engine::Ref<engine::Node>& slider) const {
        const auto* rect = slider->object().getComponent<engine::UiRect>();
        return Vec3(rect->screenPosition(), 0);
    }
    Vec3 projected(Vec3 world) const {
        const Vec3 s = scene->mainCamera()->worldToScreen(world);
        return Vec3(s.x, s.y, 0);
    }
};

// What a station run looked like, frame by frame, until its clerk held the sword.
struct StationRun {
    // Stays -1 if the sword does not arrive within the 30 simulated seconds of `runStation`, so a
    // stuck station fails the time check instead of hanging the test.
    double handOver = -1;          // seconds from GiveItem to the clerk holding the sword
    bool busyUntilHandOver = true; // claimed on every frame before the hand-over
    bool freeAtHandOver = false;
    bool sliderOnlyWhileWorking = true;
    double sliderShownFor = 0;
};

// Claims the station, gives it the item and samples it after every step until the sword arrives.
// The flags start true and are only ever cleared, so one bad frame anywhere in the run shows in
// the result.
template <class Station>
StationRun runStation(StationWorld& world, Station& station, engine::SceneObject& item) {
    StationRun run;
    // The claim comes before the item, because it tells the station which clerk the sword goes
    // back to.
    station.GetPosition(world.clerk());
    station.GiveItem(&item);
    const double start = world.scene->time();
    while (world.scene->time() - start < 30) {
        // Read before the step because the slider follows the flag as it stood when the frame
        // began. Read afterwards, the frame in which the work ends would look like a slider shown
        // without work.
        const bool working = station.startTimer; // what this frame's step will see
        world.step();
        // Leaves the loop before the samples below, since the station is already free on this
        // frame and would wrongly clear `busyUntilHandOver`.
        if (world.clerk().SwordInHand) {
            run.handOver = world.scene->time() - start;
            run.freeAtHandOver = !station.isCasting;
            break;
        }
        run.busyUntilHandOver = run.busyUntilHandOver && station.isCasting;
        const bool shown = station.mySlider->object().activeSelf();
        if (shown) run.sliderShownFor += kDt;
        if (shown != working) run.sliderOnlyWhileWorking = false;
    }
    return run;
}

TEST(StationTest, SlidersAreSpawnedUnderHoverWithTheirFillAndHiddenWhileIdle) {
    // The braces make a default `PositionPlan`, not an empty list: one position with number 1,
    // both timers at 2 seconds and both stations shown.
    StationWorld world({});
    world.run(3);
    engine::Node* hover = &world.scene->findWithTag("Hover")->node();
    // The tuples copy the clocks here, after the three seconds have passed, so a station that
    // counted while idle would show a time above zero.
    for (auto [slider, fill, time] :
         {std::tuple{world.machine().mySlider, world.machine().sliderImg, world.machine().currentTime},
          std::tuple{world.anvil().mySlider, world.anvil().sliderImg, world.anvil().currentTime}}) {
        ASSERT_TRUE(slider.exists());
        EXPECT_EQ(slider->parent(), hover);
        // The fill must be the image under this station's own spawned slider, where the template
        // puts "Fill" as the first child.
        EXPECT_EQ(fill.get(), slider->child(0)->object().getComponent<engine::Image>());
        EXPECT_FALSE(slider->object().activeSelf());
        EXPECT_EQ(time, 0.0f); // a station that is not working never advances its clock
    }
    EXPECT_NE(world.machine().mySlider.get(), world.anvil().mySlider.get());
    EXPECT_FALSE(world.scene->find("Workshop/Machine0/HeatSword")->activeSelf());
    EXPECT_FALSE(world.scene->find("Workshop/Machine0/HeatBasket")->activeSelf());
}

TEST(StationTest, AnAnvilStrikesSixTimesWhateverItsTimerAndReturnsTheVerySwordRepaired) {
    // Two very different timers with the same expected counts show that the blows are spread over
    // the work rather than struck at a fixed interval.
    for (float timer : {2.0f, 5.0f}) {
        SCOPED_TRACE("Timer " + std::to_string(timer));
        StationWorld world({1, 2, timer});
        engine::SceneObject& sword = world.spawn("BrokenSword", Vec3(0, 0, -10));
        const StationRun run = runStation(world, world.anvil(), sword);
        // With a timer of 5 this expects 0.3 + 5 + 1 = 6.3 seconds, give or take 0.06.
        EXPECT_NEAR(run.handOver, kJump + timer + kHandBack, kFrameSlack);
        EXPECT_TRUE(run.busyUntilHandOver);
        EXPECT_TRUE(run.freeAtHandOver);
        EXPECT_TRUE(run.sliderOnlyWhileWorking);
        EXPECT_NEAR(run.sliderShownFor, timer, kFrameSlack);
        EXPECT_EQ(world.hammer().triggerCount("hit"), 6);
        EXPECT_EQ(world.hammer().triggerCount("ready"), 1);
        EXPECT_EQ(world.hammer().triggerCount("exit"), 1);
        // Compares addresses: the anvil hands back the object it was given, whereas the casting
        // machine makes a new one.
        EXPECT_EQ(world.clerk().SwordInHand.get(), &sword);
        EXPECT_EQ(sword.getComponent<game::SwordFlash>()->i, 6);
        EXPECT_EQ(world.anvil().currenClerk.get(), &world.clerk()); // kept until the next claim
        world.run(5);
        EXPECT_EQ(world.hammer().triggerCount("hit"), 6); // no blow after the work
    }
}

TEST(StationTest, TheAnvilLaysTheSwordDownAndItsSliderFollowsTheAnvilWhileFilling) {
    StationWorld world({});
    engine::SceneObject& sword = world.spawn("BrokenSword", Vec3(0, 0, -10));
    world.anvil().GetPosition(world.clerk());
    world.anvil().GiveItem(&sword);
    // The new parent is set inside `GiveItem`, before any frame has run. Only the position takes
    // the length of the jump to reach the rest.
    EXPECT_EQ(sword.node().parent(), &world.scene->find("Workshop/Anvil0/Rest")->node());
    // One second into a two second work, so the fill checked below is about one half.
    world.run(kJump + 1.0);
    EXPECT_NEAR(glm::length(sword.node().localPosition()), 0.0f, 1e-4f);
    EXPECT_TRUE(world.anvil().startTimer);
    EXPECT_NEAR(world.anvil().sliderImg->fillAmount, world.anvil().currentTime / 2.0f, 1e-5f);
    EXPECT_NEAR(world.anvil().currentTime, 1.0f, kFrameSlack);
    // The offset is added in world space before projecting, so the expected screen point depends
    // on the camera of the test scene as well as on the anvil.
    const Vec3 expected = world.projected(world.anvil().node().position() + Vec3(0, 3.5f, 4));
    EXPECT_NEAR(glm::distance(world.sliderAt(world.anvil().mySlider), expected), 0.0f, 1e-3f);
}

TEST(StationTest, AMachineCastsANewSwordTurnedAQuarterAndTheMetalIsGone) {
    StationWorld world({});
    CastingMachine& machine = world.machine();
    engine::SceneObject& metal = world.spawn("RawItem", Vec3(0, 0, -10));
    // The machine destroys the metal, so the test asks this reference whether it still exists and
    // does not touch `metal` again after that.
    engine::Ref<engine::SceneObject> metalRef(metal);
    engine::SceneObject* molten = world.scene->find("Workshop/Machine0/Molten");
    engine::SceneObject* heatSword = world.scene->find("Workshop/Machine0/HeatSword");
    engine::SceneObject* heatBasket = world.scene->find("Workshop/Machine0/HeatBasket");

    machine.GetPosition(world.clerk());
    machine.GiveItem(&metal);
    EXPECT_TRUE(heatBasket->activeSelf());
    EXPECT_EQ(metal.node().parent(), &world.scene->find("Workshop/Machine0/Basket")->node());
    EXPECT_FALSE(heatSword->activeSelf()); // not before the metal has landed
    world.stepUntil([&] { return machine.startTimer; });
    EXPECT_TRUE(heatSword->activeSelf());
    // Stops on the first frame after the work, with about a second of hand-back left. The checks
    // below rely on that gap, in which the sword exists but the clerk does not hold it yet.
    world.stepUntil([&] { return !machine.startTimer; });
    // The work has just ended: the mould is back at rest, the metal gone, the new sword waiting.
    EXPECT_EQ(molten->node().localPosition(), Vec3(0.0f));
    EXPECT_FALSE(metalRef.exists());
    EXPECT_FALSE(heatSword->activeSelf());
    EXPECT_TRUE(heatBasket->activeSelf());
    EXPECT_EQ(machine.currentTime, 0.0f);
    EXPECT_GE(machine.sliderImg->fillAmount, 1.0f);
    ASSERT_EQ(world.clerk().SwordInHand.get(), nullptr);
    engine::SceneObject* cast = nullptr;
    // The new sword is found by its `Item`, which none of the machine's fixed parts carry. The
    // metal could not be mistaken for it, as it hung under the basket and not directly under the
    // machine.
    for (engine::Node* child : machine.node().children())
        if (child->object().getComponent<game::Item>()) cast = &child->object();
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->name(), "NewSword");
    EXPECT_NEAR(glm::distance(cast->node().eulerAngles(), Vec3(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(cast->node().position(),
                              world.scene->find("Workshop/Machine0/Mould")->node().position()),
                0.0f, 1e-4f);
    EXPECT_TRUE(machine.isCasting);
    // The slider is hidden one step after `startTimer` drops, the same delay that `runStation`
    // allows for.
    world.step();
    EXPECT_FALSE(machine.mySlider->object().activeSelf());
    world.stepUntil([&] { return world.clerk().SwordInHand.exists(); });
    EXPECT_FALSE(machine.isCasting);
    EXPECT_EQ(world.clerk().SwordInHand.get(), cast);
}

TEST(StationTest, TheMoltenMetalRisesDuringTheWork) {
    StationWorld world({});
    CastingMachine& machine = world.machine();
    machine.GetPosition(world.clerk());
    machine.GiveItem(&world.spawn("RawItem", Vec3(0, 0, -10)));
    engine::Node& molten = world.scene->find("Workshop/Machine0/Molten")->node();
    world.run(kJump + 1.0);
    const float halfway = molten.localPosition().y;
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 2.33f);
    // Now about 1.9 of the 2 seconds are done. The metal is already at its full height of 2.33
    // while the timer still runs, so the rise ends before the work does.
    world.run(0.9);
    EXPECT_NEAR(molten.localPosition().y, 2.33f, 1e-4f);
    EXPECT_TRUE(machine.startTimer);
}

TEST(StationTest, AStationWhoseClerkIsGoneFreesItselfAndDropsTheSword) {
    for (bool anvil : {true, false}) {
        SCOPED_TRACE(anvil ? "anvil" : "casting machine");
        StationWorld world({});
        engine::SceneObject& item = world.spawn(anvil ? "BrokenSword" : "RawItem", Vec3(0, 0, -10));
        engine::Ref<engine::SceneObject> itemRef(item);
        // Refers to the station's own flag, so the check at the end reads its value at that time.
        // The station outlives the clerk, which keeps the reference valid.
        bool& busy = anvil ? world.anvil().isCasting : world.machine().isCasting;
        if (anvil) {
            world.anvil().GetPosition(world.clerk());
            world.anvil().GiveItem(&item);
        } else {
            world.machine().GetPosition(world.clerk());
            world.machine().GiveItem(&item);
        }
        // Destroys the clerk in the middle of the work: 0.3 s of jump and about 0.7 s of the two
        // second timer have passed.
        world.run(1.0);
        world.scene->destroy(world.clerk().object());
        world.run(kJump + 2 + kHandBack);
        EXPECT_FALSE(busy);
        // For the anvil this is the sword itself. For the machine it is the raw metal, which
        // casting uses up anyway, so the loop over the children is what shows that the new sword
        // is gone too.
        EXPECT_FALSE(itemRef.exists());
        const auto& children = (anvil ? world.anvil().node() : world.machine().node()).children();
        for (engine::Node* child : children)
            EXPECT_EQ(child->object().getComponent<game::Item>(), nullptr);
    }
}

} // namespace
