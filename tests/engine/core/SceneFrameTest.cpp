// The frame's ordering rules, timed calls, routines and references, on small scenes built in code.
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// All probes write to this one list, so it shows the order of hooks across components and not just
// within one. It outlives each test's scene, which is why the fixture clears it.
std::vector<std::string> journal;

class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    std::string label = "p";
    int ticks = 0;
    void onCreate() override { journal.push_back(label + ":create"); }
    void onStart() override { journal.push_back(label + ":start"); }
    void onUpdate() override {
        ++ticks;
        journal.push_back(label + ":update");
    }
    void onDestroy() override { journal.push_back(label + ":destroy"); }
    void Ping() {
        // The time is written in hundredths of a second, and adding 0.5 before the cast rounds to
        // the nearest: a clock at 0.2999 gives 30 and not 29.
        journal.push_back(label + ":ping@" + std::to_string(static_cast<int>(time() * 100 + 0.5)));
    }
    static void reflect(Reflect<Probe>& r) { r.field("label", &Probe::label).method("Ping", &Probe::Ping); }
};
ENGINE_DEFINE_COMPONENT(Probe)

Probe& addProbe(Scene& scene, const std::string& label, Node* parent = nullptr) {
    SceneObject& o = scene.createObject(label, parent);
    // Without the batch onCreate would run inside addComponent, before the label is set, and would
    // log "p:create" in place of "a:create".
    scene.beginBatch();
    Probe& p = o.addComponent<Probe>();
    p.label = label;
    scene.endBatch();
    return p;
}

class SceneFrame : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Scene scene;
    static constexpr float dt = 0.1f;
};

TEST_F(SceneFrame, CreatedHooksRunBeforeAnyStartAndStartsPrecedeTheFirstUpdate) {
    addProbe(scene, "a");
    addProbe(scene, "b");
    scene.step(dt);
    // The create lines come from addProbe, before the step. Within the step all starts are done
    // before the first update, rather than each component starting and updating in turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "b:create", "a:start", "b:start", "a:update",
                                                 "b:update"}));
}

TEST_F(SceneFrame, HiddenObjectsStartOnlyOnceShownAndAreNotFound) {
    Probe& p = addProbe(scene, "a");
    // The object is hidden before any step, so its component has been created but has not started.
    p.object().setActive(false);
    scene.step(dt);
    EXPECT_EQ(p.ticks, 0);
    EXPECT_TRUE(scene.findAll<Probe>().empty());
    p.object().setActive(true);
    scene.step(dt);
    EXPECT_EQ(p.ticks, 1);
    EXPECT_EQ(scene.findAll<Probe>().size(), 1u);
}

TEST_F(SceneFrame, AComponentShownLaterStepsInItsCreationPlace) {
    Probe& a = addProbe(scene, "a");
    a.object().setActive(false);
    addProbe(scene, "b");
    scene.step(dt);
    journal.clear();
    a.object().setActive(true);
    scene.step(dt);
    // b has been stepping since the frame before, yet a goes ahead of it: the place is given by
    // creation and not by when a component joined.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "a:update", "b:update"}));
}

// Shows its objects as it starts.
class Revealer : public Component {
    ENGINE_COMPONENT(Revealer)
public:
    std::vector<SceneObject*> shows;
    void onStart() override {
        journal.push_back("revealer:start");
        for (SceneObject* o : shows)
            o->setActive(true);
    }
};
ENGINE_DEFINE_COMPONENT(Revealer)

TEST_F(SceneFrame, WhatAStartShowsStartsInThatPassWhenCreatedAfterTheStarterAndNextFrameWhenBefore) {
    Probe& before = addProbe(scene, "before");
    before.object().setActive(false);
    Revealer& revealer = scene.createObject("revealer").addComponent<Revealer>();
    Probe& after = addProbe(scene, "after");
    after.object().setActive(false);
    // The objects are listed against their creation order, so the result cannot come from the
    // order in which they are shown.
    revealer.shows = {&after.object(), &before.object()};
    journal.clear();
    scene.step(dt);
    // The pass over starts has already gone by the place of `before` when the revealer shows it,
    // so it neither starts nor updates in this frame. The place of `after` is still ahead.
    EXPECT_EQ(journal, (std::vector<std::string>{"revealer:start", "after:start", "after:update"}));
    journal.clear();
    scene.step(dt);
    EXPECT_EQ(journal, (std::vector<std::string>{"before:start", "before:update", "after:update"}));
}

TEST_F(SceneFrame, TimedCallsFireOnTimeAndCancelByName) {
    Probe& p = addProbe(scene, "a");
    p.invoke("Ping", 0.3f);
    p.invokeRepeating("Ping", 0.5f, 0.2f);
    scene.run(1.0, dt);
    std::vector<std::string> pings;
    for (auto& j : journal)
        if (j.find("ping") != std::string::npos) pings.push_back(j);
    // The single call fires at 0.3. The repeating one fires first at 0.5 and then every 0.2, at
    // 0.7 and 0.9; its next turn, 1.1, lies beyond the one second run.
    EXPECT_EQ(pings, (std::vector<std::string>{"a:ping@30", "a:ping@50", "a:ping@70", "a:ping@90"}));
    // The single call is spent by now, so it is the repeating one that still counts as pending.
    EXPECT_TRUE(p.isInvoking("Ping"));
    p.cancelInvoke("Ping");
    EXPECT_FALSE(p.isInvoking("Ping"));
    journal.clear();
    scene.run(1.0, dt);
    // One second at 0.1 a step is ten frames with one update each; a ping still firing would push
    // the count past ten.
    EXPECT_TRUE(journal.size() == 10u); // only updates
}

TEST_F(SceneFrame, DestroyEmptiesEveryReferenceAtOnceAndStopsItsCalls) {
    Probe& parent = addProbe(scene, "parent");
    Probe& child = addProbe(scene, "child", &parent.node());
    Ref<Probe> toParent(parent), toChild(child);
    Ref<SceneObject> toChildObject(child.object());
    // The call is due at 0.2 and the parent is destroyed after the first step, at 0.1, so it is
    // still pending when its component goes.
    child.invoke("Ping", 0.2f);
    scene.step(dt);
    // Only the parent is named, but the child goes with it, and all three references must be empty
    // before another step has run.
    scene.destroy(parent.object());
    EXPECT_FALSE(toParent.exists());
    EXPECT_FALSE(toChild.exists());
    EXPECT_FALSE(toChildObject.exists());
    journal.clear();
    scene.run(1.0, dt);
    EXPECT_TRUE(journal.empty());
}

Routine countFrames(std::vector<std::string>& log, Scene& scene) {
    log.push_back("begin@" + std::to_string(scene.frameCount()));
    co_await nextFrame();
    log.push_back("frame@" + std::to_string(scene.frameCount()));
    // In the first use below this wait begins in frame 2, at 0.2 seconds, and is due at 0.45.
    // Frames 3 and 4 end too early, so the routine goes on in frame 5, and the end of that same
    // frame then gives "end@5".
    co_await seconds(0.25);
    log.push_back("seconds@" + std::to_string(scene.frameCount()));
    co_await endOfFrame();
    log.push_back("end@" + std::to_string(scene.frameCount()));
}

TEST_F(SceneFrame, RoutinesWaitAndEndWithTheirObjectOrDeactivation) {
    Probe& p = addProbe(scene, "a");
    std::vector<std::string> log;
    scene.step(dt); // frame 1
    // The routine runs up to its first wait inside startRoutine, so "begin" carries frame 1
    // although no further step has been made.
    p.startRoutine(countFrames(log, scene));
    scene.run(1.0, dt);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "frame@2", "seconds@5", "end@5"}));

    // Another component's routine goes on.
    log.clear();
    Probe& other = addProbe(scene, "b");
    std::vector<std::string> otherLog;
    other.startRoutine(countFrames(otherLog, scene));
    p.startRoutine(countFrames(log, scene));
    // Both routines have written their "begin" by now. Hiding p ends its routine there, at one
    // line, while the one owned by b goes on to all four.
    p.object().setActive(false);
    scene.run(1.0, dt);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(otherLog.size(), 4u);

    p.object().setActive(true);
    log.clear();
    p.startRoutine(countFrames(log, scene));
    // The routine is destroyed with its owner before another step, so again only "begin" is in the
    // log.
    scene.destroy(p.object());
    scene.run(1.0, dt);
    EXPECT_EQ(log.size(), 1u);
}

// The name is kept by value: a routine outlives the statement that started it, and any temporary in it.
Routine endsOfFrames(std::vector<std::string>& log, Scene& scene, std::string name) {
    for (;;) {
        co_await endOfFrame();
        log.push_back(name + "@" + std::to_string(scene.frameCount()));
    }
}

// The question is a plain function with an untyped pointer beside it, so the pointer handed over
// with it must point to a bool.
bool isOpen(const void* gate) {
    return *static_cast<const bool*>(gate);
}

Routine waitsForTheGate(std::vector<std::string>& log, Scene& scene, const bool& gate) {
    // The address of the caller's bool is kept for as long as the routine waits, so that bool must
    // outlive the wait. A gate taken by value would be a copy that never sees the test open it.
    co_await endOfFrameWhen(&isOpen, &gate);
    log.push_back("gate@" + std::to_string(scene.frameCount()));
}

// A routine waiting for the end of a frame with a question goes on at the first end at which the answer is
// yes, in the place in line it took when it began to wait; one whose owner goes meanwhile never goes on.
TEST_F(SceneFrame, ARoutineAskingAtTheEndOfFramesGoesOnInItsPlaceOnceTheAnswerIsYes) {
    Probe& p = addProbe(scene, "a");
    Probe& doomed = addProbe(scene, "b");
    std::vector<std::string> log;
    bool gate = false;
    scene.step(dt); // frame 1
    p.startRoutine(waitsForTheGate(log, scene, gate));
    doomed.startRoutine(waitsForTheGate(log, scene, gate));
    // The plain routine joins the line last and joins it again after every turn, so it stays
    // behind the waiting gate routine, which keeps its first place.
    p.startRoutine(endsOfFrames(log, scene, "plain"));
    scene.step(dt);
    scene.step(dt);
    gate = true;
    scene.destroy(doomed.object());
    scene.step(dt);
    scene.step(dt);
    // The gate opens before frame 4, so "gate@4" comes ahead of "plain@4". There is one gate line
    // and not two, because the doomed routine lost its owner before that frame's end, even though
    // its answer was yes by then.
    EXPECT_EQ(log, (std::vector<std::string>{"plain@2", "plain@3", "gate@4", "plain@4", "plain@5"}));
}

TEST_F(SceneFrame, SpawnedCopiesPointIntoTheirOwnTree) {
    class Holder : public Probe {};
    SceneObject& tmpl = scene.createTemplate("Customer");
    SceneObject& hand = scene.createObject("Hand", &tmpl.node());
    (void)hand;
    Probe& p = tmpl.addComponent<Probe>();
    p.label = "tmpl";
    scene.step(dt);
    EXPECT_TRUE(journal.empty()); // templates never run
    SceneObject& copy = scene.spawn(tmpl, Vec3(1, 0, 2), identityRotation());
    EXPECT_EQ(copy.node().position(), Vec3(1, 0, 2));
    ASSERT_EQ(copy.node().childCount(), 1);
    // The copy's onCreate runs within spawn, with no step needed, and already sees the label taken
    // over from the template: with the default it would read "p:create".
    EXPECT_EQ(journal, std::vector<std::string>{"tmpl:create"});
    EXPECT_NE(copy.getComponent<Probe>(), &p);
}

TEST_F(SceneFrame, TweensCompleteInOrderAndDieWithTheirNode) {
    Probe& a = addProbe(scene, "a");
    Probe& b = addProbe(scene, "b");
    std::vector<std::string> done;
    scene.tweens().moveLocal(a.node(), Vec3(1, 0, 0), 0.5f).onComplete([&] { done.push_back("a"); });
    scene.tweens().moveLocal(b.node(), Vec3(2, 0, 0), 0.5f).onComplete([&] { done.push_back("b"); });
    auto dead = scene.tweens().scaleLocal(b.node(), Vec3(3), 0.5f);
    dead.onComplete([&] { done.push_back("never"); });
    scene.run(0.3, dt);
    // At 0.3 both tweens on b are still under way, so neither of their completions may run, while
    // a's tween reaches its 0.5 in the second run.
    scene.destroy(b.object());
    scene.run(0.5, dt);
    EXPECT_EQ(done, std::vector<std::string>{"a"});
    // The comparison is exact: a finished tween must land on its target and not merely close to
    // it.
    EXPECT_EQ(a.node().localPosition(), Vec3(1, 0, 0));
}

} // namespace

namespace {

Routine zeroWaits(int& turns) {
    for (;;) {
        ++turns;
        // If a wait of zero went straight on, this endless loop would never hand control back to
        // the frame.
        co_await seconds(0);
    }
}

TEST(SceneFrameZeroWait, AZeroWaitGivesUpTheFrame) {
    Scene scene;
    Component& owner = scene.createObject("o").addComponent<Probe>();
    int turns = 0;
    owner.startRoutine(zeroWaits(turns));
    scene.step(0.1f);
    scene.step(0.1f);
    EXPECT_EQ(turns, 3); // once at the start, then once a frame
}

} // namespace
