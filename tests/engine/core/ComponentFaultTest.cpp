// An error out of a component's code names the component, its object and where the frame was running it,
// whichever way the frame reached the component; the innermost component is the one named.
#include "engine/core/ComponentFault.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneEvent.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

// Breaks in the one place named by `breaksIn`.
class Faulty : public Component {
    ENGINE_COMPONENT(Faulty)
public:
    std::string breaksIn;
    SceneEvent relay; // raised from onUpdate when breaksIn is "relay"

    void onStart() override {
        if (breaksIn == "onStart") fail();
        // This goes through the timed call made by name, so the fault is expected to carry the
        // method's own name, "Break", and not that of onStart, which only scheduled it.
        if (breaksIn == "Break") invoke("Break", 0.1f);
        if (breaksIn == "a routine") startRoutine(breakLater());
        if (breaksIn == "a tween's completion") scene().tweens().delayedCall(*this, 0.1f, [this] { fail(); });
    }
    void onUpdate() override {
        if (breaksIn == "onUpdate") fail();
        if (breaksIn == "relay") relay.invoke();
    }
    void Break() { fail(); }
    static void reflect(Reflect<Faulty>& r) { r.method("Break", &Faulty::Break); }

private:
    Routine breakLater() {
        co_await seconds(0.1f);
        fail();
    }
    void fail() const { throw std::runtime_error("the " + breaksIn + " broke"); }
};
ENGINE_DEFINE_COMPONENT(Faulty)

Faulty& addFaulty(Scene& scene, const std::string& name, const std::string& breaksIn) {
    SceneObject& parent = scene.createObject("Shop");
    SceneObject& o = scene.createObject(name, &parent.node());
    // The batch holds the new component's hooks back until endBatch, so breaksIn is already set
    // when the first of them can run.
    scene.beginBatch();
    Faulty& f = o.addComponent<Faulty>();
    f.breaksIn = breaksIn;
    scene.endBatch();
    return f;
}

TEST(ComponentFaultTest, NamesTheComponentItsObjectAndWhereItBroke) {
    for (const std::string where : {"onStart", "onUpdate", "Break", "a routine", "a tween's completion"}) {
        Scene scene;
        addFaulty(scene, "Door", where);
        try {
            // One second in steps of 0.02 leaves ample room for the 0.1 second delays of the timed
            // call, the routine and the tween; the onStart and onUpdate cases break in the first
            // frame.
            scene.run(1.0, 0.02f);
            ADD_FAILURE() << where << ": no fault";
        } catch (const ComponentFault& e) {
            EXPECT_EQ(e.component(), "Faulty") << where;
            EXPECT_EQ(e.object(), "Shop/Door") << where;
            EXPECT_EQ(e.during(), where);
            EXPECT_EQ(e.problem(), "the " + where + " broke");
            EXPECT_EQ(std::string(e.what()),
                      "Faulty on \"Shop/Door\" (" + where + "): the " + where + " broke");
        }
    }
}

TEST(ComponentFaultTest, AnEventsTargetIsNamedRatherThanTheComponentThatRaisedIt) {
    Scene scene;
    // "Break-on-call" matches no branch in onStart or onUpdate, so this component stays quiet by
    // itself and fails only when the event calls its Break.
    Faulty& target = addFaulty(scene, "Target", "Break-on-call");
    Faulty& raiser = addFaulty(scene, "Raiser", "relay");
    SceneAction action;
    action.targetComponent.reset(&target);
    action.method = "Break";
    action.bound = target.typeInfo().method("Break");
    raiser.relay.addAction(action);
    try {
        // One step is enough: the raiser starts and updates in the same frame, and its onUpdate
        // invokes the relay.
        scene.step(0.02f);
        ADD_FAILURE() << "no fault";
    } catch (const ComponentFault& e) {
        // Both components are running when the error is thrown, the raiser's onUpdate outside and
        // the target's Break inside. The inner one must be named, so neither "Shop/Raiser" nor
        // "onUpdate" may show up here.
        EXPECT_EQ(e.object(), "Shop/Target");
        EXPECT_EQ(e.during(), "Break");
    }
}

} // namespace
