// Loose bodies fall, land and come to rest with a velocity of exactly zero; triggers report bodies that
// enter and leave them. Physics keeps its lists, bounds and settled bodies between steps: these tests
// change what it keeps and expect it to notice, and hold its pairs against a test of every pair.
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace engine;

namespace {

class TriggerLog : public Component {
    ENGINE_COMPONENT(TriggerLog)
public:
    std::vector<std::string> events;
    void onTriggerEnter(SceneObject& other) override { events.push_back("enter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { events.push_back("exit " + other.name()); }
};
ENGINE_DEFINE_COMPONENT(TriggerLog)

// Listening is told from the type: overriding one hook is enough, and so is inheriting a listener's.
class ExitLog : public Component {
    ENGINE_COMPONENT(ExitLog)
public:
    std::vector<std::string> events;
    void onTriggerExit(SceneObject& other) override { events.push_back("exit " + other.name()); }
};
ENGINE_DEFINE_COMPONENT(ExitLog)

class QuietLog : public TriggerLog {
    ENGINE_COMPONENT(QuietLog)
};
ENGINE_DEFINE_COMPONENT(QuietLog)

// Hooks that only change what is shown: a world that nothing shows leaves them unheard.
class ShownLog : public TriggerLog {
    ENGINE_COMPONENT(ShownLog)
public:
    static constexpr bool kTriggersOnlyShow = true;
};
ENGINE_DEFINE_COMPONENT(ShownLog)

// A trigger box at the origin, named "door", with a log of the bodies that enter and leave it.
struct LoggedDoor {
    SceneObject& object;
    BoxCollider& box;
    TriggerLog& log;
};
LoggedDoor makeLoggedDoor(Scene& scene) {
    SceneObject& door = scene.createObject("door");
    BoxCollider& box = door.addComponent<BoxCollider>();
    box.setTrigger(true);
    return {door, box, door.addComponent<TriggerLog>()};
}

TEST(Physics, ABodyFallsLandsAndRestsAtExactlyZero) {
    Scene scene;
    SceneObject& bill = scene.createObject("bill");
    bill.node().setPosition(Vec3(0, 3, 0));
    bill.addComponent<BoxCollider>().setSize(Vec3(0.5f, 0.1f, 0.25f));
    Rigidbody& body = bill.addComponent<Rigidbody>();
    body.velocity = Vec3(2, 0, 0);
    scene.run(5.0, 1.0f / 60);
    EXPECT_NEAR(bill.node().position().y, 0.05f, 1e-5f);
    EXPECT_EQ(body.velocity, Vec3(0.0f));
    EXPECT_GT(bill.node().position().x, 0.5f);
}

TEST(Physics, TriggersSeeBodiesEnterAndLeave) {
    Scene scene;
    auto [door, doorBox, log] = makeLoggedDoor(scene);
    SceneObject& walker = scene.createObject("walker");
    walker.node().setPosition(Vec3(-3, 0.5f, 0));
    walker.addComponent<BoxCollider>();
    walker.addComponent<Rigidbody>().setKinematic(true);
    scene.step(0.02f);
    walker.node().setPosition(Vec3(0, 0.5f, 0));
    scene.step(0.02f);
    scene.step(0.02f);
    walker.node().setPosition(Vec3(3, 0.5f, 0));
    scene.step(0.02f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter walker", "exit walker"}));
}

// In a world nothing shows, hearers that only show are not told, and triggers heard by no other are not
// looked at; another hearer on the same trigger still hears everything, in a world shown or not.
TEST(Physics, AHearerThatOnlyShowsIsLeftOutWhereNothingShows) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        SceneSettings settings;
        settings.shown = shown;
        Scene scene(settings);
        SceneObject& door = scene.createObject("door");
        door.addComponent<BoxCollider>().setTrigger(true);
        auto& shows = door.addComponent<ShownLog>();
        SceneObject& gate = scene.createObject("gate");
        gate.node().setPosition(Vec3(10, 0, 0));
        gate.addComponent<BoxCollider>().setTrigger(true);
        auto& shownGate = gate.addComponent<ShownLog>();
        auto& counts = gate.addComponent<TriggerLog>();
        SceneObject& walker = scene.createObject("walker");
        walker.addComponent<BoxCollider>();
        walker.addComponent<Rigidbody>().setKinematic(true);
        scene.step(0.02f);
        walker.node().setPosition(Vec3(10, 0, 0));
        scene.step(0.02f);
        walker.node().setPosition(Vec3(20, 0, 0));
        scene.step(0.02f);
        const std::vector<std::string> passed{"enter walker", "exit walker"};
        const std::vector<std::string> unheard;
        EXPECT_EQ(shows.events, shown ? passed : unheard);
        EXPECT_EQ(shownGate.events, shown ? passed : unheard);
        EXPECT_EQ(counts.events, passed) << "the gate is still tested for its other hearer";
    }
}

TEST(Physics, AListenerIsToldFromItsTypeAlone) {
    EXPECT_FALSE(Rigidbody().wantsTriggerEvents());
    EXPECT_TRUE(TriggerLog().wantsTriggerEvents());
    EXPECT_TRUE(ExitLog().wantsTriggerEvents());
    EXPECT_TRUE(QuietLog().wantsTriggerEvents());

    Scene scene;
    SceneObject& door = scene.createObject("door");
    door.addComponent<BoxCollider>().setTrigger(true);
    auto& exits = door.addComponent<ExitLog>();
    SceneObject& walker = scene.createObject("walker");
    walker.addComponent<BoxCollider>();
    walker.addComponent<Rigidbody>().setKinematic(true);
    auto& heard = walker.addComponent<QuietLog>();
    scene.step(0.02f);
    walker.node().setPosition(Vec3(5, 0, 0));
    scene.step(0.02f);
    EXPECT_EQ(exits.events, (std::vector<std::string>{"exit walker"}));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"enter door", "exit door"}));
}

// A body far from every listened trigger is passed over cheaply, and the answer is kept while nothing
// changes; whatever brings its box within reach must be noticed, its own node untouched.
TEST(Physics, AFarBodyIsSeenOnceAnythingBringsItsBoxIn) {
    struct Case {
        const char* what;
        std::function<void(Scene& scene, Node& door, Node& carrier, BoxCollider& box)> bringIn;
    };
    const Case cases[] = {
        {"its parent carries it",
         [](Scene&, Node&, Node& carrier, BoxCollider&) { carrier.setPosition(Vec3(0)); }},
        {"its parent grows",
         [](Scene&, Node&, Node& carrier, BoxCollider&) { carrier.setLocalScale(Vec3(40.0f)); }},
        {"its box grows", [](Scene&, Node&, Node&, BoxCollider& box) { box.setSize(Vec3(50.0f)); }},
        {"its box is offset", [](Scene&, Node&, Node&, BoxCollider& box) { box.setCenter(Vec3(-20, 0, 0)); }},
        {"the trigger comes to it",
         [](Scene&, Node& door, Node&, BoxCollider&) { door.setPosition(Vec3(20, 0, 0)); }},
        {"the trigger grows",
         [](Scene&, Node& door, Node&, BoxCollider&) { door.setLocalScale(Vec3(45.0f)); }},
        {"the scene changed on the way",
         [](Scene& scene, Node&, Node& carrier, BoxCollider&) {
             scene.createObject("newcomer").addComponent<BoxCollider>();
             scene.step(0.02f);
             carrier.setPosition(Vec3(0));
         }},
        {"its box grows as the scene changes",
         [](Scene& scene, Node&, Node&, BoxCollider& box) {
             scene.createObject("newcomer").addComponent<BoxCollider>();
             box.setSize(Vec3(50.0f));
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto [door, doorBox, log] = makeLoggedDoor(scene);
        SceneObject& carrier = scene.createObject("carrier");
        carrier.node().setPosition(Vec3(20, 0, 0));
        SceneObject& walker = scene.createObject("walker", &carrier.node());
        BoxCollider& box = walker.addComponent<BoxCollider>();
        walker.addComponent<Rigidbody>().setKinematic(true);
        scene.step(0.02f);
        scene.step(0.02f); // the far answer is kept now
        c.bringIn(scene, door.node(), carrier.node(), box);
        scene.step(0.02f);
        EXPECT_EQ(log.events, (std::vector<std::string>{"enter walker"})) << c.what;
    }
}

// A body beside the door whose scale swells step by step, as a bouncing customer's does, or that walks
// towards it a little each step, and then back: it enters at the first step its box overlaps the door and
// leaves at the first it does not, on whichever axis it grows or walks and at whatever distance.
TEST(Physics, ABodyGrowingOrWalkingEntersAndLeavesAtTheStepItsBoxReachesAndClears) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 growth; // per step, added to the scale
        Vec3 walk;   // per step, added to the position
    };
    const Case cases[] = {
        {"beside it, growing along the gap", Vec3(3, 0.5f, 0), Vec3(0.1f, 0, 0), Vec3(0)},
        {"beyond it, growing evenly", Vec3(0, 0.5f, -6), Vec3(0.2f), Vec3(0)},
        {"above it, growing upwards", Vec3(0, 4, 0), Vec3(0, 0.12f, 0), Vec3(0)},
        {"just off its edge, growing slowly", Vec3(1.0005f, 0.5f, 0), Vec3(1e-4f, 0, 0), Vec3(0)},
        {"walking up to it", Vec3(6, 0.5f, 0), Vec3(0), Vec3(-0.1f, 0, 0)},
        {"walking in slantwise and growing", Vec3(4, 0.5f, 5), Vec3(0.01f), Vec3(-0.06f, 0, -0.08f)},
        {"creeping over its edge", Vec3(1.003f, 0.5f, 0), Vec3(0), Vec3(-1e-4f, 0, 0)},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto [door, doorBox, log] = makeLoggedDoor(scene);
        SceneObject& walker = scene.createObject("walker");
        walker.node().setPosition(c.position);
        BoxCollider& box = walker.addComponent<BoxCollider>();
        box.setTrigger(true);
        walker.addComponent<Rigidbody>().setKinematic(true);
        std::vector<std::string> expected;
        bool inside = false;
        auto stepAt = [&](Vec3 scale, Vec3 position) {
            walker.node().setLocalScale(scale);
            walker.node().setLocalPosition(position);
            Vec3 amin, amax, bmin, bmax;
            doorBox.worldBounds(amin, amax);
            box.worldBounds(bmin, bmax);
            const bool now = !glm::any(glm::greaterThan(amin, bmax)) && !glm::any(glm::lessThan(amax, bmin));
            if (now != inside) expected.push_back(now ? "enter walker" : "exit walker");
            inside = now;
            scene.step(0.02f);
        };
        Vec3 scale(1.0f), position = c.position;
        for (int i = 0; i < 60; ++i)
            stepAt(scale += c.growth, position += c.walk);
        for (int i = 0; i < 60; ++i)
            stepAt(scale -= c.growth, position -= c.walk);
        ASSERT_EQ(expected.size(), 2u) << c.what;
        EXPECT_EQ(log.events, expected) << c.what;
    }
}

// A body that takes the place of a destroyed one, perhaps in its very memory, is seen afresh.
TEST(Physics, ABodyMadeAfterOneWasDestroyedIsSeenAfresh) {
    Scene scene;
    auto [door, doorBox, log] = makeLoggedDoor(scene);
    for (int i = 0; i < 3; ++i) {
        SceneObject& far = scene.createObject("far");
        far.node().setPosition(Vec3(30, 0, 0));
        far.addComponent<BoxCollider>();
        far.addComponent<Rigidbody>().setKinematic(true);
        scene.step(0.02f);
        scene.step(0.02f);
        scene.destroy(far);
        scene.step(0.02f);
        SceneObject& near = scene.createObject("near");
        near.addComponent<BoxCollider>();
        near.addComponent<Rigidbody>().setKinematic(true);
        scene.step(0.02f);
        scene.destroy(near);
        scene.step(0.02f);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter near", "enter near", "enter near"}));
}

TEST(Physics, ASettledBodyFallsAgainOnceItOrItsParentIsMoved) {
    Scene scene;
    SceneObject& shelf = scene.createObject("shelf");
    SceneObject& bill = scene.createObject("bill", &shelf.node());
    bill.addComponent<BoxCollider>().setSize(Vec3(0.5f, 0.1f, 0.25f));
    bill.addComponent<Rigidbody>();
    scene.run(2.0, 1.0f / 60);
    ASSERT_NEAR(bill.node().position().y, 0.05f, 1e-5f);
    bill.node().setPosition(Vec3(1, 2, 0));
    scene.run(2.0, 1.0f / 60);
    EXPECT_NEAR(bill.node().position().y, 0.05f, 1e-5f);
    EXPECT_NEAR(bill.node().position().x, 1.0f, 1e-5f);
    shelf.node().setPosition(Vec3(0, 3, 0)); // lifts the bill with it
    scene.step(1.0f / 60);
    EXPECT_GT(bill.node().position().y, 2.0f);
    scene.run(2.0, 1.0f / 60);
    EXPECT_NEAR(bill.node().position().y, 0.05f, 1e-5f);
}

// Physics keeps which bodies it moves: one made kinematic stays where it is put, one made loose falls.
TEST(Physics, ABodyMadeKinematicOrLooseIsMovedAccordingly) {
    for (const bool kinematic : {true, false}) {
        Scene scene;
        SceneObject& bill = scene.createObject("bill");
        bill.node().setPosition(Vec3(0, 3, 0));
        bill.addComponent<BoxCollider>().setSize(Vec3(0.5f, 0.1f, 0.25f));
        Rigidbody& body = bill.addComponent<Rigidbody>();
        body.setKinematic(!kinematic);
        scene.run(0.1, 1.0f / 60);
        body.setKinematic(kinematic);
        bill.node().setPosition(Vec3(0, 3, 0));
        scene.run(1.0, 1.0f / 60);
        if (kinematic)
            EXPECT_EQ(bill.node().position().y, 3.0f);
        else
            EXPECT_NEAR(bill.node().position().y, 0.05f, 1e-5f);
    }
}

TEST(Physics, TriggersNoticeAResizedBoxADisabledOneAndAListenerAddedLater) {
    Scene scene;
    auto [door, box, log] = makeLoggedDoor(scene);
    SceneObject& walker = scene.createObject("walker");
    walker.node().setPosition(Vec3(2, 0.5f, 0));
    walker.addComponent<BoxCollider>();
    walker.addComponent<Rigidbody>().setKinematic(true);
    scene.step(0.02f);
    box.setSize(Vec3(4, 1, 1)); // now reaches the walker, which has not moved
    scene.step(0.02f);
    box.setEnabled(false);
    scene.step(0.02f);
    box.setEnabled(true);
    scene.step(0.02f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter walker", "exit walker", "enter walker"}));

    // The walker heard its entries with no one to listen; a listener added now hears the next one.
    auto& walkerLog = walker.addComponent<TriggerLog>();
    walker.node().setPosition(Vec3(9, 0.5f, 0));
    scene.step(0.02f);
    walker.node().setPosition(Vec3(0, 0.5f, 0));
    scene.step(0.02f);
    EXPECT_EQ(walkerLog.events, (std::vector<std::string>{"exit door", "enter door"}));
}

// Physics keeps which box a body has from one change of the scene to the next, while the body's object
// keeps its components, and looks again only when boxes, bodies or listeners change: losing, regaining,
// disabling and enabling its box, hiding and showing the body, and the door ceasing to be a trigger must
// each be seen, also around changes elsewhere that leave the body's object as it was.
TEST(Physics, ABodyMeetsTriggersWithTheBoxItHasNow) {
    Scene scene;
    auto [door, doorBox, log] = makeLoggedDoor(scene);
    SceneObject& walker = scene.createObject("walker");
    walker.addComponent<Rigidbody>().setKinematic(true);
    BoxCollider* own = &walker.addComponent<BoxCollider>();
    const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> changes = {
        {[] {}, {"enter walker"}},
        {[&] { scene.createObject("passer-by").addComponent<BoxCollider>(); }, {}},
        {[&] { scene.destroy(*own); }, {"exit walker"}},
        {[&] { scene.createObject("another"); }, {}},
        {[&] { own = &walker.addComponent<BoxCollider>(); }, {"enter walker"}},
        {[&] { own->setEnabled(false); }, {"exit walker"}},
        {[&] { scene.createObject("a third"); }, {}},
        {[&] { own->setEnabled(true); }, {"enter walker"}},
        {[&] { walker.setActive(false); }, {"exit walker"}},
        {[&] { scene.createObject("a listener").addComponent<TriggerLog>(); }, {}},
        {[&] { walker.setActive(true); }, {"enter walker"}},
        {[&] { doorBox.setTrigger(false); }, {"exit walker"}},
        {[&] { doorBox.setTrigger(true); }, {"enter walker"}},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        log.events.clear();
        changes[i].first();
        scene.step(0.02f);
        EXPECT_EQ(log.events, changes[i].second) << "change " << i;
    }
}

// Many boxes moved at random between steps: what each listener hears is what testing every trigger
// against every body, in the order the boxes were made, says it should hear.
TEST(Physics, PairsAndTheirOrderAreThoseOfATestOfEveryPair) {
    Scene scene;
    Random random(7);
    struct Thing {
        SceneObject* object;
        BoxCollider* box;
        bool body;
        TriggerLog* log;
    };
    std::vector<Thing> things;
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = scene.createObject("t" + std::to_string(i));
        BoxCollider& box = o.addComponent<BoxCollider>();
        box.setTrigger(i % 3 != 0);
        box.setSize(Vec3(random.range(0.3f, 2.0f), 1.0f, random.range(0.3f, 2.0f)));
        const bool body = i % 2 == 0;
        if (body) o.addComponent<Rigidbody>().setKinematic(true);
        TriggerLog* log = i % 5 == 0 ? &o.addComponent<TriggerLog>() : nullptr;
        things.push_back({&o, &box, body, log});
    }
    std::set<std::pair<int, int>> inside; // (trigger, body) overlapping after the last step
    std::map<int, std::vector<std::string>> expected;
    for (int round = 0; round < 12; ++round) {
        for (Thing& t : things)
            t.object->node().setPosition(Vec3(random.range(0.0f, 12.0f), 0.5f, random.range(0.0f, 4.0f)));
        std::vector<bool> listened;
        for (const Thing& t : things) {
            bool any = false;
            for (const auto& c : t.object->components())
                any = any || c->wantsTriggerEvents();
            listened.push_back(any);
        }
        std::set<std::pair<int, int>> now;
        std::vector<std::pair<int, int>> entered;
        for (int a = 0; a < static_cast<int>(things.size()); ++a) {
            if (!things[a].box->isTrigger()) continue;
            for (int b = 0; b < static_cast<int>(things.size()); ++b) {
                if (a == b || !things[b].body || (!listened[a] && !listened[b])) continue;
                Vec3 amin, amax, bmin, bmax;
                things[a].box->worldBounds(amin, amax);
                things[b].box->worldBounds(bmin, bmax);
                if (glm::any(glm::greaterThan(amin, bmax)) || glm::any(glm::lessThan(amax, bmin))) continue;
                now.insert({a, b});
                if (!inside.contains({a, b})) entered.push_back({a, b});
            }
        }
        auto hear = [&](int who, const std::string& what, int other) {
            if (things[who].log) expected[who].push_back(what + " " + things[other].object->name());
        };
        for (auto [a, b] : entered) {
            hear(a, "enter", b);
            hear(b, "enter", a);
        }
        for (auto [a, b] : inside)
            if (!now.contains({a, b})) {
                hear(a, "exit", b);
                hear(b, "exit", a);
            }
        inside = now;
        scene.step(0.02f);
        for (const auto& [who, events] : expected)
            ASSERT_EQ(things[who].log->events, events) << things[who].object->name() << " in round " << round;
    }
}

} // namespace
