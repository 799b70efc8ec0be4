// The machine effect cycle: steps 1 to 4 with their pauses, step 4 and step 1 together, round and round.
#include "game/effects/machineTweens.h"

#include "engine/assembly/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using game::machineTweens;

namespace {

// Records every firing of the machine's four events with the scene time, then compares that record
// with the expected order and times. The fixture's listeners append to one shared list, so its
// order is the firing order. The tests cover a single cycle, two overlapping cycles that end when
// the machine is switched off, and a cycle without pauses, which is followed frame by frame.
constexpr float kDt = 0.02f;

struct Fired {
    std::string step;
    double at;
};

class machineTweensTest : public ::testing::Test {
protected:
    machineTweensTest() {
        machine = &scene.createObject("Machine").addComponent<machineTweens>();
        machine->t1 = 1;
        machine->t2 = 2;
        machine->t3 = 3;
        SceneEvent* steps[] = {&machine->event1, &machine->event2, &machine->event3, &machine->event4};
        for (int i = 0; i < 4; ++i) {
            const std::string name = "event" + std::to_string(i + 1);
            // The name is captured by value because the loop's string is gone by the time the
            // event fires.
            steps[i]->addListener([this, name] { fired.push_back({name, scene.time()}); });
        }
        scene.step(kDt); // the machine is up and running its frames
    }
    std::vector<std::string> stepsBetween(double from, double to) const {
        std::vector<std::string> out;
        // Times are sums of many 0.02 steps, so both ends of the range allow a small rounding
        // error.
        for (const Fired& f : fired)
            if (f.at >= from - 1e-6 && f.at <= to + 1e-6) out.push_back(f.step);
        return out;
    }
    Scene scene;
    machineTweens* machine = nullptr;
    std::vector<Fired> fired;
};

TEST_F(machineTweensTest, RunsTheFourStepsWithTheirPausesForever) {
    // The fixture has already stepped one frame, so times are measured from here and not from
    // zero.
    const double start = scene.time();
    machine->CallAll();
    // Half a second past the second wrap at 12 s, and short of the next event2, which would be due
    // at 13 s.
    scene.run(12.5, kDt);
    // The gaps of 1, 2 and 3 s add up to a 6 s round. event4 and the next event1 share a time, at
    // 6 s and again at 12 s.
    const std::vector<Fired> expected = {{"event1", 0}, {"event2", 1},  {"event3", 3},
                                         {"event4", 6}, {"event1", 6},  {"event2", 7},
                                         {"event3", 9}, {"event4", 12}, {"event1", 12}};
    // Stops the test on a mismatch, so the loop below can't index past the end of either list.
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].step, expected[i].step) << "step " << i;
        EXPECT_NEAR(fired[i].at - start, expected[i].at, 1e-6) << "step " << i;
    }
}

TEST_F(machineTweensTest, EachCallStartsAnotherCycleAndAllEndWithTheMachine) {
    const double start = scene.time();
    machine->CallAll();
    // Copied now because the next CallAll puts its own handle in cycleRoutine.
    const RoutineHandle first = machine->cycleRoutine;
    scene.run(0.5, kDt);
    machine->CallAll();
    const RoutineHandle second = machine->cycleRoutine;
    EXPECT_TRUE(scene.routines().isRunning(first));
    EXPECT_TRUE(scene.routines().isRunning(second));
    EXPECT_NE(first.index, second.index);
    scene.run(1.2, kDt);
    // The cycles start at 0 and 0.5 s, so by 1.7 s event1 has fired at 0 and 0.5 and event2 at 1
    // and 1.5.
    EXPECT_EQ(stepsBetween(start, start + 1.7),
              (std::vector<std::string>{"event1", "event1", "event2", "event2"}));
    EXPECT_NEAR(fired[2].at - start, 1.0, 1e-6);
    EXPECT_NEAR(fired[3].at - start, 1.5, 1e-6);

    machine->object().setActive(false);
    scene.run(10, kDt);
    EXPECT_FALSE(scene.routines().isRunning(first));
    EXPECT_FALSE(scene.routines().isRunning(second));
    // Switching the machine back on does not revive the cycles: the record stays at four firings.
    machine->object().setActive(true);
    scene.run(10, kDt);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(machineTweensTest, WithoutPausesItTakesOneStepAFrameInsteadOfHanging) {
    machine->t1 = machine->t2 = machine->t3 = 0;
    machine->CallAll();
    // The first step fires inside CallAll itself, before any frame has run.
    EXPECT_EQ(fired.size(), 1u);
    // The third frame carries two steps because event4 leads into event1 with no wait between
    // them; the next frame then goes on with event2.
    const std::vector<std::vector<std::string>> perFrame = {
        {"event2"}, {"event3"}, {"event4", "event1"}, {"event2"}};
    for (const auto& expected : perFrame) {
        const size_t before = fired.size();
        scene.step(kDt);
        std::vector<std::string> now;
        for (size_t i = before; i < fired.size(); ++i)
            now.push_back(fired[i].step);
        EXPECT_EQ(now, expected);
    }
}

} // namespace
