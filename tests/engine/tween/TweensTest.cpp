// Tweens on nodes: eased values along the way, jumps that reach their height, delays and custom curves,
// completion in order, and nothing for a destroyed owner.
#include "engine/tween/Tweens.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

class Owner : public Component {
    ENGINE_COMPONENT(Owner)
};
ENGINE_DEFINE_COMPONENT(Owner)

class TweensTest : public ::testing::Test {
protected:
    Scene scene;
    SceneObject& object = scene.createObject("thing");
    Node& node = object.node();
};

TEST_F(TweensTest, AJumpPassesItsHeightAndLandsOnTheTarget) {
    float highest = 0.0f;
    scene.tweens().jumpLocal(node, Vec3(4, 0, 0), 3.0f, 1, 1.0f, Ease::InOutSine);
    for (int i = 0; i < 60; ++i) {
        scene.step(1.0f / 60);
        highest = std::max(highest, node.localPosition().y);
    }
    EXPECT_NEAR(highest, 3.0f, 0.01f);
    EXPECT_EQ(node.localPosition(), Vec3(4, 0, 0));
}

TEST_F(TweensTest, DelayedCurveStartsLateAndFollowsItsCurve) {
    scene.tweens().moveWorld(node, Vec3(10, 0, 0), 1.0f).setDelay(0.5f).setCurve(EaseCurve::EaseInOut);
    scene.run(0.5, 0.05f);
    EXPECT_NEAR(node.position().x, 0.0f, 1e-4f);
    scene.run(0.5, 0.05f); // half-way through: 3t² − 2t³ at ½ is ½
    EXPECT_NEAR(node.position().x, 5.0f, 1e-3f);
    scene.run(0.5, 0.05f);
    EXPECT_EQ(node.position(), Vec3(10, 0, 0));
}

TEST_F(TweensTest, RotationAndScaleAxisReachTheirTargets) {
    scene.tweens().rotateLocal(node, Vec3(0, 90, 0), 0.2f);
    scene.tweens().scaleY(node, 1.1f, 0.2f);
    scene.run(0.3, 0.02f);
    EXPECT_NEAR(glm::dot(node.forward(), Vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(node.localScale().y, 1.1f);
    EXPECT_FLOAT_EQ(node.localScale().x, 1.0f);
}

TEST_F(TweensTest, CompletionAndDelayedCallsAreSkippedForADestroyedOwner) {
    SceneObject& owner = scene.createObject("owner");
    int fired = 0;
    scene.tweens().moveLocal(node, Vec3(1), 0.2f).onComplete(owner, [&] { ++fired; });
    scene.tweens().delayedCall(owner, 0.1f, [&] { ++fired; });
    scene.destroy(owner);
    scene.run(0.5, 0.02f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node.localPosition(), Vec3(1)); // the tween itself still ran: its node lives
}

// A component owner counts on its own: gone while its object stays, its completions are skipped; kept,
// they run.
TEST_F(TweensTest, CompletionsOfAComponentOwnerFollowTheComponentNotItsObject) {
    for (const bool destroyed : {true, false}) {
        SceneObject& holder = scene.createObject("holder");
        Owner& owner = holder.addComponent<Owner>();
        int fired = 0;
        scene.tweens().scaleLocal(node, Vec3(2), 0.2f).onComplete(owner, [&] { ++fired; });
        scene.tweens().delayedCall(owner, 0.1f, [&] { ++fired; });
        if (destroyed) scene.destroy(owner);
        scene.run(0.5, 0.02f);
        EXPECT_EQ(fired, destroyed ? 0 : 2) << (destroyed ? "destroyed" : "kept");
    }
}

TEST_F(TweensTest, HandlesKeepNamingTheirOwnTweenAfterOthersEndAndTheirPlacesAreTaken) {
    std::vector<TweenHandle> ended;
    for (int i = 0; i < 8; ++i)
        ended.push_back(scene.tweens().scaleLocal(scene.createObject("short").node(), Vec3(2), 0.1f));
    TweenHandle walking = scene.tweens().moveLocal(node, Vec3(10, 0, 0), 1.0f, Ease::Linear);
    scene.run(0.2, 0.05f);
    Node& other = scene.createObject("other").node();
    scene.tweens().scaleLocal(other, Vec3(3), 0.5f);
    for (TweenHandle& h : ended) {
        EXPECT_FALSE(h.active());
        h.kill(); // names a tween that has ended, not the one that took its place
    }
    ASSERT_TRUE(walking.active());
    walking.kill();
    const Vec3 stoppedAt = node.localPosition();
    scene.run(0.6, 0.05f);
    EXPECT_EQ(node.localPosition(), stoppedAt);
    EXPECT_EQ(other.localScale(), Vec3(3));
    EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

// Many tweens, ending at different times and some killed, across several words of the walk's bits and
// through the packing of the row: each living one lands, each killed one stays where it was stopped.
TEST_F(TweensTest, ManyTweensEndAndDieApartWhileTheRowIsPacked) {
    Tweens& tweens = scene.tweens();
    std::vector<Node*> nodes;
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 150; ++i) {
        nodes.push_back(&scene.createObject("many").node());
        handles.push_back(tweens.moveLocal(*nodes.back(), Vec3(1.0f), 0.05f * static_cast<float>(1 + i % 7)));
    }
    scene.run(0.1, 0.02f); // the shortest have ended: the row holds dead ones among the living
    for (size_t i = 0; i < nodes.size(); ++i) {
        const float x = nodes[i]->localPosition().x;
        if (i % 7 < 2)
            EXPECT_EQ(x, 1.0f) << "tween " << i;
        else
            EXPECT_TRUE(x > 0.0f && x < 1.0f) << "tween " << i << " at " << x;
    }
    std::vector<Vec3> stoppedAt(nodes.size());
    for (size_t i = 0; i < nodes.size(); i += 3) {
        handles[i].kill();
        stoppedAt[i] = nodes[i]->localPosition();
    }
    scene.run(0.5, 0.02f);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->localPosition(), i % 3 == 0 ? stoppedAt[i] : Vec3(1.0f)) << "tween " << i;
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// Scales land on the ease's own values at every frame, whichever of the tweens' ways of stepping them
// runs: the crowd's plain scales and every other ease, height-only and whole, delayed or not.
TEST_F(TweensTest, ScalesFollowTheirEaseExactlyAtEveryFrame) {
    struct Case {
        Ease ease;
        bool heightOnly;
        float delay;
    };
    for (const Case c :
         {Case{Ease::Default, true, 0.0f}, Case{Ease::Default, false, 0.0f}, Case{Ease::OutQuad, true, 0.1f},
          Case{Ease::InOutSine, true, 0.0f}, Case{Ease::Linear, false, 0.1f}}) {
        Node& n = scene.createObject("scaled").node();
        n.setLocalScale(Vec3(1.0f, 1.5f, 2.0f));
        const Vec3 from = n.localScale(), to(3.0f, 2.5f, 0.5f);
        const float duration = 0.25f;
        const double start = scene.time() + c.delay;
        Tweens& tweens = scene.tweens();
        (c.heightOnly ? tweens.scaleY(n, to.y, duration, c.ease) : tweens.scaleLocal(n, to, duration, c.ease))
            .setDelay(c.delay);
        for (int frame = 0; frame < 30; ++frame) {
            scene.step(1.0f / 60);
            const double now = scene.time();
            if (now + 1e-5 < start) {
                EXPECT_EQ(n.localScale(), from);
                continue;
            }
            const float t = static_cast<float>(std::clamp((now - start) / duration, 0.0, 1.0));
            const float e = now + 1e-5 >= start + duration ? 1.0f : evaluate(c.ease, t);
            const Vec3 expected =
                c.heightOnly ? Vec3(from.x, from.y + (to.y - from.y) * e, from.z) : glm::mix(from, to, e);
            ASSERT_EQ(n.localScale(), expected) << "ease " << static_cast<int>(c.ease) << ", frame " << frame;
        }
    }
}

// The way back handed on with thenScaleLocal is the very scale a completion would make at the same moment,
// frame by frame, and like that completion it is dropped with a gone owner.
TEST_F(TweensTest, AScaleHandedOnMatchesTheCompletionThatWouldMakeIt) {
    for (const bool ownerGone : {false, true}) {
        SceneObject& holder = scene.createObject("holder");
        Owner& owner = holder.addComponent<Owner>();
        Node& handed = scene.createObject("handed").node();
        Node& completed = scene.createObject("completed").node();
        Tweens& tweens = scene.tweens();
        tweens.scaleY(handed, 1.1f, 0.2f).thenScaleLocal(owner, Vec3(1.0f), 0.2f);
        tweens.scaleY(completed, 1.1f, 0.2f).onComplete(owner, [&] {
            tweens.scaleLocal(completed, Vec3(1.0f), 0.2f);
        });
        if (ownerGone) scene.destroy(owner);
        for (int frame = 0; frame < 40; ++frame) {
            scene.step(1.0f / 60);
            ASSERT_EQ(handed.localScale(), completed.localScale()) << "frame " << frame;
        }
        EXPECT_EQ(handed.localScale(), ownerGone ? Vec3(1.0f, 1.1f, 1.0f) : Vec3(1.0f));
    }
}

} // namespace

namespace {

// A bounce: up, and the completion of the way up starts the way down, while tweens made before it have
// ended a frame earlier and others keep running past it.
TEST_F(TweensTest, ATweenMadeByACompletionRunsOnAmongTheTweensThatEndedAndThoseThatRunOn) {
    Tweens& tweens = scene.tweens();
    std::vector<Node*> shortOnes, longOnes;
    for (int i = 0; i < 4; ++i) {
        shortOnes.push_back(&scene.createObject("short").node());
        tweens.moveLocal(*shortOnes.back(), Vec3(1), 0.15f);
    }
    int downs = 0;
    tweens.scaleY(node, 2.0f, 0.2f).onComplete([&] {
        ++downs;
        tweens.scaleLocal(node, Vec3(1), 0.2f);
    });
    for (int i = 0; i < 4; ++i) {
        longOnes.push_back(&scene.createObject("long").node());
        tweens.moveLocal(*longOnes.back(), Vec3(5), 1.0f, Ease::Linear);
    }
    scene.run(0.3, 0.05f);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(tweens.activeCount(), 5u); // the way down and the four long ones
    EXPECT_LT(node.localScale().y, 2.0f);
    scene.run(0.2, 0.05f);
    EXPECT_EQ(node.localScale(), Vec3(1));
    tweens.killAll(*longOnes[1]);
    const Vec3 stoppedAt = longOnes[1]->localPosition();
    scene.run(1.0, 0.05f);
    EXPECT_EQ(longOnes[1]->localPosition(), stoppedAt);
    for (size_t i : {0u, 2u, 3u})
        EXPECT_EQ(longOnes[i]->localPosition(), Vec3(5));
    for (Node* n : shortOnes)
        EXPECT_EQ(n->localPosition(), Vec3(1));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

} // namespace
