// The helpers that carry game behaviour (walking to a point, gliding, saving) and the small ones whose
// failures and rounding the rest of the game leans on.
#include "game/frame/KorrExtensions.h"

#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/MemoryStore.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>

using namespace engine;
using game::KorrExtensions;

namespace {

// Exercises the shared helpers one group at a time, from the routines that walk an agent or glide
// a node to rounding, parsing, lists, child removal and geometry. The routines need a component to
// run them, which is what Walker is for. WalkScene puts the agent and the routine's owner on
// separate objects and notes how often and when the callback came. Where the log matters it is
// read through an attached memory sink.
constexpr float kDt = 1.0f / 60;
const char* const kReached = "<color=green> Reached </color>";

// Owns routines the way a clerk owns its walk.
class Walker : public Component {
    ENGINE_COMPONENT(Walker)
};
ENGINE_DEFINE_COMPONENT(Walker)

struct WalkScene {
    Scene scene;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    SceneObject& body = scene.createObject("clerk");
    NavAgent& agent = body.addComponent<NavAgent>();
    // On its own object, so destroying the body does not end the routine with its owner; GoTo has
    // to notice by itself that the agent is gone.
    Walker& owner = scene.createObject("owner").addComponent<Walker>();
    int calls = 0;
    // Stays at -1 until a callback comes, so tests check the call count before they rely on it.
    double calledAt = -1;

    WalkScene() { scene.log().attach(log); }
    void goTo(Vec3 pos, Vec3 look, bool withCallback = true) {
        std::function<void()> callback;
        if (withCallback)
            callback = [this] {
                ++calls;
                calledAt = scene.time();
                // Arrival means at rest, already turned.
                EXPECT_EQ(agent.velocity(), Vec3(0.0f));
            };
        owner.startRoutine(KorrExtensions::GoTo(agent, pos, look, callback));
    }
};

TEST(KorrExtensionsGoTo, WalksThereTurnsLogsAndCallsBackOnce) {
    WalkScene w;
    w.agent.stoppingDistance = 0.25f;
    w.goTo(Vec3(6, 0, 0), Vec3(0, 0, 1));
    w.scene.run(6.0, kDt);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.log->count(kReached), 1u);
    const Vec3 p = w.body.node().position();
    // The stopping distance of 0.25 is a squared range, which allows a rest up to 0.5 units from
    // the target.
    EXPECT_LE(KorrExtensions::DistanceFlat(p, Vec3(6, 0, 0)), 0.5f);
    EXPECT_NEAR(w.body.node().forward().z, 1.0f, 1e-4f);
}

TEST(KorrExtensionsGoTo, AnAgentAlreadyAtRestThereArrivesAtTheEndOfTheFirstFrame) {
    WalkScene w;
    w.body.node().setPosition(Vec3(2, 0, 2));
    w.goTo(Vec3(2, 0, 2), Vec3(-1, 0, 0), /*withCallback=*/false);
    w.scene.step(kDt);
    // No callback is fine: the turn and the log line still happen.
    EXPECT_EQ(w.log->count(kReached), 1u);
    EXPECT_NEAR(w.body.node().forward().x, -1.0f, 1e-4f);
}

// The squared distance is held against the stopping distance itself: 4 means within 2 units.
TEST(KorrExtensionsGoTo, StoppingDistanceIsComparedWithTheSquaredDistance) {
    // Resting 1.5 away gives 2.25, within 4, and arrives. Resting 3 away gives 9 and does not,
    // though a plain comparison of 3 with 4 would have let it.
    struct Case {
        float restingAway;
        bool arrives;
    };
    for (const Case c : {Case{1.5f, true}, Case{3.0f, false}}) {
        WalkScene w;
        w.agent.stoppingDistance = 4.0f;
        w.agent.speed = 0; // held where it stands, at rest
        w.goTo(Vec3(c.restingAway, 0, 0), Vec3(0, 0, 1));
        w.scene.run(2.0, kDt);
        EXPECT_EQ(w.calls, c.arrives ? 1 : 0) << "resting " << c.restingAway << " away";
        if (c.arrives) {
            // The agent never has to move, so the arrival must come within the first frames and
            // not merely some time in the two seconds.
            EXPECT_LT(w.calledAt, 2 * kDt);
        }
    }
}

TEST(KorrExtensionsGoTo, EndsQuietlyWhenTheAgentIsDestroyedOnTheWay) {
    WalkScene w;
    w.goTo(Vec3(20, 0, 0), Vec3(0, 0, 1));
    w.scene.run(0.5, kDt);
    // The walk owner is still alive here, so the routine really does meet a missing agent.
    w.scene.destroy(w.body);
    w.scene.run(1.0, kDt);
    EXPECT_EQ(w.calls, 0);
    EXPECT_FALSE(w.log->contains(kReached));
}

TEST(KorrExtensionsLerpMoveTo, GlidesAtConstantSpeedWithoutAFinalSnap) {
    Scene scene;
    SceneObject& box = scene.createObject("box");
    Walker& owner = box.addComponent<Walker>();
    box.node().setPosition(Vec3(0, 0, 0));
    // The glide takes its first step as soon as it starts, using the last frame's length, so one
    // frame must have run before.
    scene.step(kDt); // a frame time to start from
    owner.startRoutine(KorrExtensions::LerpMoveTo(box.node(), Vec3(1, 0, 0), 0.1f));
    // Read before any further step: one sixtieth of a second out of 0.1 s covers a sixth of the
    // way.
    const float firstStep = box.node().position().x;
    EXPECT_NEAR(firstStep, kDt / 0.1f, 1e-5f);
    scene.run(0.5, kDt);
    // Steps of dt/duration until the counter reaches the duration: 6 steps of 1/6, with float drift.
    EXPECT_NEAR(box.node().position().x, 1.0f, 0.01f);
    // Compared exactly after another half second, which shows the glide has ended and isn't still
    // creeping.
    const float after = box.node().position().x;
    scene.run(0.5, kDt);
    EXPECT_EQ(box.node().position().x, after);
}

TEST(KorrExtensionsLerpMoveTo, ANonPositiveDurationMovesNothing) {
    // Zero would make the step a division by zero, and a negative duration would turn it
    // backwards; in both cases the box must stay exactly where it was.
    for (float duration : {0.0f, -1.0f}) {
        Scene scene;
        SceneObject& box = scene.createObject("box");
        Walker& owner = box.addComponent<Walker>();
        scene.step(kDt);
        owner.startRoutine(KorrExtensions::LerpMoveTo(box.node(), Vec3(5, 0, 0), duration));
        scene.run(0.2, kDt);
        EXPECT_EQ(box.node().position(), Vec3(0.0f)) << duration;
    }
}

TEST(KorrExtensionsSaveToPlayerPref, WritesTheTypedValueWithoutFlushing) {
    MemoryStore store;
    KorrExtensions::SaveToPlayerPref(3, "FFO01", store);
    KorrExtensions::SaveToPlayerPref(2.5f, "ratio", store);
    // The fallback of -1 differs from the stored values, so a missing key can't pass as a saved
    // one.
    EXPECT_EQ(store.getInt("FFO01", -1), 3);
    EXPECT_EQ(store.getFloat("ratio", -1), 2.5f);
    EXPECT_EQ(store.saveCount(), 0);
}

TEST(KorrExtensionsRoundOff, HalvesGoToTheEvenNeighbourAndTheIntRangeHolds) {
    struct Case {
        float in;
        int out;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // 2.5 goes to 2 and 3.5 to 4, both even, where rounding halves up would give 3 and 4. Values
    // beyond the int range, infinity included, stop at its limit instead of overflowing in the
    // conversion.
    for (const Case c : {Case{2.5f, 2},
                         {3.5f, 4},
                         {-2.5f, -2},
                         {-0.5f, 0},
                         {1.5f, 2},
                         {0.49f, 0},
                         {0.51f, 1},
                         {-1.6f, -2},
                         {3e9f, kMax},
                         {-3e9f, kMin},
                         {std::numeric_limits<float>::infinity(), kMax}})
        EXPECT_EQ(KorrExtensions::RoundOff(c.in), c.out) << c.in;
    // NaN has no nearest integer and no side of the range to stop at, so it is refused.
    EXPECT_THROW(KorrExtensions::RoundOff(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST(KorrExtensionsParsing, ReadsNumbersAndNamesMalformedText) {
    EXPECT_EQ(KorrExtensions::ToInt("42"), 42);
    EXPECT_EQ(KorrExtensions::ToInt(" -7 "), -7);
    EXPECT_EQ(KorrExtensions::ToInt("+3"), 3);
    EXPECT_FLOAT_EQ(KorrExtensions::ToFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(KorrExtensions::ToFloat("-1e3"), -1000.0f);
    // "12abc", "1.5" and "1 2" begin with a valid number, so the whole text must be used up, not
    // just its start. Blanks around a number are accepted, but blanks alone are not a number.
    for (const char* bad : {"", "  ", "abc", "12abc", "1.5", "--1", "+-1", "1 2", "0x10"}) {
        try {
            KorrExtensions::ToInt(bad);
            ADD_FAILURE() << "ToInt accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
            // The message has to name the helper, so that a failure can be traced to the call that
            // caused it.
            EXPECT_NE(std::string(e.what()).find("ToInt"), std::string::npos) << e.what();
        }
    }
    // A comma is not a decimal point, an exponent needs digits after it, and a lone point is no
    // number.
    for (const char* bad : {"", "x", "1.5.2", "3,5", "1e", "."})
        EXPECT_THROW(KorrExtensions::ToFloat(bad), std::invalid_argument) << bad;
    // Well-formed text whose value doesn't fit an int gets a different exception type from
    // malformed text.
    EXPECT_THROW(KorrExtensions::ToInt("99999999999"), std::out_of_range);
}

TEST(KorrExtensionsLists, RandomItemNeedsItemsAndShuffleIsARepeatablePermutation) {
    Random random(7);
    const std::vector<int> none;
    EXPECT_THROW(KorrExtensions::GetRandomItem(none, random), std::invalid_argument);
    const std::vector<int> three{10, 20, 30};
    std::vector<int> seen(3, 0);
    // Maps an item to its counter: 20 / 10 - 1 is 1. The generator has a fixed seed, so the 300
    // draws are the same on every run.
    for (int i = 0; i < 300; ++i)
        ++seen[static_cast<size_t>(KorrExtensions::GetRandomItem(three, random) / 10 - 1)];
    for (int count : seen)
        EXPECT_GT(count, 0);

    std::vector<int> a(10), b(10);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    KorrExtensions::Shuffle(a);
    KorrExtensions::Shuffle(b);
    EXPECT_EQ(a, b); // a fresh default-seeded generator each time
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives back 0 to 9, so the shuffle neither lost nor repeated an item; the check after
    // it makes sure the order did change.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_NE(a, sorted);
}

TEST(KorrExtensionsDestroyChildren, LastChildFirstAndAnObjectWithoutChildrenFails) {
    Scene scene;
    SceneObject& parent = scene.createObject("pile");
    std::vector<Ref<SceneObject>> kids;
    for (const char* name : {"a", "b", "c"})
        kids.emplace_back(scene.createObject(name, &parent.node()));
    KorrExtensions::DestroyChildren(parent);
    for (const auto& kid : kids)
        EXPECT_FALSE(kid.exists());
    EXPECT_TRUE(parent.isAlive());

    SceneObject& bare = scene.createObject("bare");
    try {
        KorrExtensions::DestroyChildren(bare);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Children not Found To Delete");
    }
    // The overload for a node accepts having no children, unlike the one for an object just above.
    EXPECT_NO_THROW(KorrExtensions::DestroyChildren(bare.node()));
}

TEST(KorrExtensionsGeometry, AxesFacingAndVelocity) {
    Scene scene;
    SceneObject& parent = scene.createObject("parent");
    parent.node().setPosition(Vec3(10, 0, 0));
    SceneObject& child = scene.createObject("child", &parent.node());
    child.node().setLocalPosition(Vec3(1, 2, 3));
    KorrExtensions::SetY(child.node(), 5, /*local=*/true);
    EXPECT_EQ(child.node().localPosition(), Vec3(1, 5, 3));
    // Set in world space: with the parent at x 10, a world x of 0 means a local x of -10.
    KorrExtensions::SetX(child.node(), 0, /*local=*/false);
    EXPECT_NEAR(child.node().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.node().localPosition().x, -10.0f, 1e-5f);

    child.node().setPosition(Vec3(0, 0, 0));
    // Only the offset (3, 0, 0) in the ground plane counts, so the child faces straight along x
    // and doesn't tilt up.
    KorrExtensions::LookAtY(child.node(), Vec3(3, 50, 0)); // the height of the point is ignored
    EXPECT_NEAR(child.node().forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(child.node().forward().y, 0.0f, 1e-4f);

    // The heights differ by 18 and are ignored; the sides 3 and 4 give 5.
    EXPECT_FLOAT_EQ(KorrExtensions::DistanceFlat(Vec3(0, 9, 0), Vec3(3, -9, 4)), 5.0f);
    EXPECT_EQ(KorrExtensions::Flattened(Vec3(1, 2, 3)), Vec3(1, 0, 3));

    Rigidbody& body = scene.createObject("coin").addComponent<Rigidbody>();
    body.velocity = Vec3(3, 0, 4);
    // The velocity (3, 0, 4) has length 5, so reaching 10 doubles it to (6, 0, 8).
    KorrExtensions::NormalizeVelocity(body, 10);
    EXPECT_NEAR(body.velocity.x, 6.0f, 1e-5f);
    EXPECT_NEAR(body.velocity.z, 8.0f, 1e-5f);
    // Too short to give a dependable direction, so the result is zero and not a speed of 10.
    body.velocity = Vec3(0.000005f, 0, 0);
    KorrExtensions::NormalizeVelocity(body, 10);
    EXPECT_EQ(body.velocity, Vec3(0.0f));
}

TEST(KorrExtensionsComponents, GetOrAddHandsBackNothingWhenItHadToAdd) {
    Scene scene;
    SceneObject& o = scene.createObject("o");
    EXPECT_FALSE(KorrExtensions::HasComponent<Walker>(o));
    // The first call adds the component but returns null, so a caller that needs it must ask
    // again; the second call finds the one that was added.
    EXPECT_EQ(KorrExtensions::GetOrAddComponent<Walker>(o), nullptr);
    EXPECT_TRUE(KorrExtensions::HasComponent<Walker>(o));
    EXPECT_EQ(KorrExtensions::GetOrAddComponent<Walker>(o), o.getComponent<Walker>());
}

} // namespace
