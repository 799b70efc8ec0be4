// Timed calls fire in order of due time, then of scheduling, however many are pending; calls scheduled from
// inside a call wait for the next run; a cancelled call never fires, a repeating one included.
#include "engine/core/TimedCalls.h"
#include "engine/assembly/Scene.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/Reflect.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/core/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// The rules spelled out the slow way: every run picks the earliest pending call again and again.
class SlowCalls {
public:
    struct Call {
        double due;
        uint64_t seq;
        int method;
        double interval;
        bool repeating;
        bool cancelled = false;
    };
    void schedule(int method, double due, double interval, bool repeating) {
        calls_.push_back({due, seq_++, method, interval, repeating});
    }
    void cancel(int method) {
        for (auto* list : {&calls_, &deferred_})
            for (Call& c : *list)
                if (c.method == method) c.cancelled = true;
    }
    template <class Fire> void run(double now, Fire fire) {
        const uint64_t firstLater = seq_;
        deferred_.clear();
        for (;;) {
            auto first = calls_.end();
            for (auto it = calls_.begin(); it != calls_.end(); ++it)
                if (it->due <= now + kTimeEpsilon && (first == calls_.end() || it->due < first->due ||
                                                      (it->due == first->due && it->seq < first->seq)))
                    first = it;
            if (first == calls_.end()) break;
            const Call c = *first;
            calls_.erase(first);
            if (c.cancelled) continue;
            if (c.seq >= firstLater) {
                deferred_.push_back(c);
                continue;
            }
            if (c.repeating)
                calls_.push_back({c.due + std::max(c.interval, 0.0), seq_++, c.method, c.interval, true});
            fire(c.method);
        }
        calls_.insert(calls_.end(), deferred_.begin(), deferred_.end());
    }

private:
    std::vector<Call> calls_;
    std::vector<Call> deferred_;
    uint64_t seq_ = 0;
};

class CallTarget : public Component {
    ENGINE_COMPONENT(CallTarget)
public:
    static void reflect(Reflect<CallTarget>&) {}
};
ENGINE_DEFINE_COMPONENT(CallTarget)

// What a call does when it fires, the same for the real calls and the slow ones.
struct Effect {
    int schedules = -1; // a method to schedule once, from inside the call
    float delay = 0.0f;
    int cancels = -1; // a method to cancel, possibly its own
};

// How a run of calls is made: the delays drawn for calls and repetitions, how many calls, which share of
// them repeats (one in `repeatOneIn`), and for how many frames they play.
struct Mix {
    std::vector<float> delays;
    int calls;
    unsigned repeatOneIn;
    int frames;
};

// Plays `mix` through the real calls and the slow rules side by side; every frame the two fire alike.
std::vector<int> playAgainstTheSlowRules(const Mix& mix) {
    constexpr int kMethods = 40;
    Scene scene;
    Component& target = scene.createObject("target").addComponent<CallTarget>();
    std::mt19937 rng(5);
    const int lastDelay = static_cast<int>(mix.delays.size()) - 1;
    auto pickDelay = [&] { return mix.delays[std::uniform_int_distribution<int>(0, lastDelay)(rng)]; };
    auto pickMethod = [&] { return std::uniform_int_distribution<int>(0, kMethods - 1)(rng); };

    std::vector<Effect> effects(kMethods);
    for (Effect& e : effects) {
        if (rng() % 3 == 0) e = {pickMethod(), pickDelay(), -1};
        if (rng() % 7 == 0) e.cancels = pickMethod();
    }
    TimedCalls real;
    SlowCalls slow;
    double now = 0.0;
    std::vector<int> realLog, slowLog;
    std::vector<MethodInfo> methods(kMethods);
    for (int i = 0; i < kMethods; ++i)
        methods[i] = {"m" + std::to_string(i), [&, i](Component& c, const Arg&) {
                          realLog.push_back(i);
                          const Effect& e = effects[i];
                          if (e.schedules >= 0)
                              real.schedule(c, methods[e.schedules], now + e.delay, 0.0, false);
                          if (e.cancels >= 0) real.cancel(c, methods[e.cancels].name);
                      }};
    auto slowFire = [&](int i) {
        slowLog.push_back(i);
        const Effect& e = effects[i];
        if (e.schedules >= 0) slow.schedule(e.schedules, now + e.delay, 0.0, false);
        if (e.cancels >= 0) slow.cancel(e.cancels);
    };

    for (int i = 0; i < mix.calls; ++i) {
        const int m = pickMethod();
        const double due = pickDelay() * static_cast<float>(rng() % 5);
        const bool repeating = rng() % mix.repeatOneIn == 0;
        const double interval = repeating ? pickDelay() : 0.0;
        real.schedule(target, methods[m], due, interval, repeating);
        slow.schedule(m, due, interval, repeating);
    }
    for (int frame = 0; frame < mix.frames; ++frame) {
        now += 1.0 / 60;
        real.run(now);
        slow.run(now, slowFire);
        EXPECT_EQ(realLog, slowLog) << "frame " << frame;
        if (realLog != slowLog) break;
    }
    return realLog;
}

TEST(TimedCallsTest, ManyCallsWithSharedDueTimesFireInTheOrderOfTheSlowRules) {
    EXPECT_GT(playAgainstTheSlowRules({{0.0f, 0.05f, 0.1f, 0.1f, 0.4f, 1.0f}, 300, 4, 240}).size(), 500u);
}

// Calls repeating at a few intervals for long, the way a crowd of customers keeps them going, between calls
// made once after the same few delays: long runs of due times in order, some never running dry.
TEST(TimedCallsTest, LongRunsOfRepeatingCallsFireInTheOrderOfTheSlowRules) {
    EXPECT_GT(playAgainstTheSlowRules({{0.4f, 0.5f, 1.0f}, 200, 2, 1800}).size(), 5000u);
}

// A call that throws breaks off the run; the calls due after it fire at the next run, in their order. The
// early ones here come due out of the order they were scheduled in, so some wait outside the lanes.
TEST(TimedCallsTest, ACallThatBreaksTheRunLeavesTheRestForTheNextRun) {
    Scene scene;
    Component& target = scene.createObject("target").addComponent<CallTarget>();
    std::vector<std::string> fired;
    auto logs = [&](const char* name) {
        return MethodInfo{name, [&fired, name](Component&, const Arg&) { fired.push_back(name); }};
    };
    const MethodInfo breaks{"breaks", [](Component&, const Arg&) { throw std::runtime_error("no"); }};
    const std::vector<std::pair<MethodInfo, double>> calls{
        {logs("at5"), 5.0}, {logs("at4"), 4.0}, {logs("at3"), 3.0},   {logs("at2"), 2.0},
        {logs("at1"), 1.0}, {breaks, 1.5},      {logs("at1.7"), 1.7},
    };
    TimedCalls timed;
    for (const auto& [method, due] : calls)
        timed.schedule(target, method, due, 0.0, false);

    EXPECT_THROW(timed.run(10.0), ComponentFault);
    EXPECT_EQ(fired, std::vector<std::string>{"at1"});
    EXPECT_EQ(timed.size(), 5u);
    timed.run(10.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"at1", "at1.7", "at2", "at3", "at4", "at5"}));
}

} // namespace
