// The world keeps its lists (components by type, the per-frame steps, the waiting starts, its objects) and
// a component's active-and-enabled flag up to date as things are shown, hidden, enabled, moved and
// destroyed. Every way one of them can change must show at the next look.
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Labels in the order their steppers were stepped: each Stepper appends its own from onUpdate, so
// comparing the list after a frame checks who stepped and in which order. It outlives every scene,
// so a test has to clear it before the frames it means to check.
std::vector<std::string> steps;

class Stepper : public Component {
    ENGINE_COMPONENT(Stepper)
public:
    std::string label;
    std::function<void()> alsoOnce; // done in the next step, then dropped
    void onUpdate() override {
        steps.push_back(label);
        // The action is taken out of the member before it is called, so it runs once and may set a
        // new alsoOnce for a later step. The label is already logged by then, so hiding this
        // stepper from its own action would not remove it from the frame.
        if (alsoOnce) std::exchange(alsoOnce, {})();
    }
};
ENGINE_DEFINE_COMPONENT(Stepper)

class Mark : public Component {
    ENGINE_COMPONENT(Mark)
};
ENGINE_DEFINE_COMPONENT(Mark)

// Records, when enabled, what it sees of another component.
class Watcher : public Component {
    ENGINE_COMPONENT(Watcher)
public:
    const Component* watched = nullptr;
    std::vector<bool> seen;
    void onEnable() override {
        // Samples the flag at the moment the hook runs, and records nothing until a component to
        // watch has been set.
        if (watched) seen.push_back(watched->isActiveAndEnabled());
    }
};
ENGINE_DEFINE_COMPONENT(Watcher)

// Shop > Panel > Leaf, a component on the panel and one on the leaf; Hidden is a hidden root.
struct Shop {
    // Must stay the first member: the references below are initialised in declaration order, and
    // each is created from this scene.
    Scene scene;
    SceneObject& shop = scene.createObject("Shop");
    SceneObject& panel = scene.createObject("Panel", &shop.node());
    SceneObject& leaf = scene.createObject("Leaf", &panel.node());
    SceneObject& hidden = hiddenRoot();
    Stepper& onPanel = panel.addComponent<Stepper>();
    Stepper& onLeaf = leaf.addComponent<Stepper>();

    // Runs while Shop is still being built, so it may use only the scene, the one member it needs
    // that is already initialised.
    SceneObject& hiddenRoot() {
        SceneObject& o = scene.createObject("Hidden");
        o.setActive(false);
        return o;
    }
};

// One change made to a fresh Shop, and the flag then expected of the panel's and the leaf's
// component.
struct FlagCase {
    std::string what;
    std::function<void(Shop&)> change;
    bool panelOn;
    bool leafOn;
};

TEST(WorldLists, ActiveAndEnabledFollowsEveryChange) {
    const std::vector<FlagCase> cases = {
        {"nothing", [](Shop&) {}, true, true},
        {"the shop hidden", [](Shop& s) { s.shop.setActive(false); }, false, false},
        {"the shop hidden and shown again",
         [](Shop& s) {
             s.shop.setActive(false);
             s.shop.setActive(true);
         },
         true, true},
        {"the leaf's component disabled", [](Shop& s) { s.onLeaf.setEnabled(false); }, true, false},
        {"re-enabled on a hidden leaf",
         [](Shop& s) {
             s.onLeaf.setEnabled(false);
             s.leaf.setActive(false);
             s.onLeaf.setEnabled(true);
         },
         true, false},
        {"the leaf moved under a hidden root", [](Shop& s) { s.leaf.node().setParent(&s.hidden.node()); },
         true, false},
        {"the leaf moved back out",
         [](Shop& s) {
             s.leaf.node().setParent(&s.hidden.node());
             s.leaf.node().setParent(&s.shop.node());
         },
         true, true},
        {"the panel's component destroyed", [](Shop& s) { s.scene.destroy(s.onPanel); }, false, true},
        {"the panel destroyed", [](Shop& s) { s.scene.destroy(s.panel); }, false, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        Shop s;
        s.scene.step(0.1f);
        // No step comes between the change and the checks, so the flags must be right at once, not
        // from the next frame on.
        c.change(s);
        EXPECT_EQ(s.onPanel.isActiveAndEnabled(), c.panelOn);
        EXPECT_EQ(s.onLeaf.isActiveAndEnabled(), c.leafOn);
    }
}

TEST(WorldLists, AnEnableHookSeesTheWholeShownTreeAsShown) {
    Shop s;
    Watcher& watcher = s.panel.addComponent<Watcher>();
    // Set only after the component is added, so an enable hook run by the add itself finds nothing
    // to watch. The one expected entry therefore comes from showing the shop again.
    watcher.watched = &s.onLeaf;
    s.shop.setActive(false);
    s.shop.setActive(true); // the panel's hooks run before the leaf's
    EXPECT_EQ(watcher.seen, std::vector<bool>{true});
}

// Three started steppers a, b, c in creation order.
struct Row {
    Scene scene;
    // Declaration order is creation order here, and the expected step orders rest on it; swapping
    // these members would change every case.
    Stepper& a = add("a");
    Stepper& b = add("b");
    Stepper& c = add("c");

    Stepper& add(const std::string& label) {
        Stepper& s = scene.createObject(label).addComponent<Stepper>();
        s.label = label;
        return s;
    }
};

// One frame of a case: the change made ahead of it and the labels it must then log, in order.
struct Frame {
    std::function<void(Row&)> before; // done before the frame is stepped
    std::vector<std::string> stepped;
};

struct RejoinCase {
    std::string what;
    std::vector<Frame> frames;
};

void hide(Stepper& s) {
    s.object().setActive(false);
}
void show(Stepper& s) {
    s.object().setActive(true);
}

TEST(WorldLists, AStartedComponentHiddenAndShownAgainStepsInItsCreationPlace) {
    const std::vector<RejoinCase> cases = {
        {"b hidden for a frame",
         {{[](Row& r) { hide(r.b); }, {"a", "c"}}, {[](Row& r) { show(r.b); }, {"a", "b", "c"}}}},
        {"b disabled for a frame",
         {{[](Row& r) { r.b.setEnabled(false); }, {"a", "c"}},
          {[](Row& r) { r.b.setEnabled(true); }, {"a", "b", "c"}}}},
        {"c's step shows a, already passed over: a waits for the next frame, c steps once",
         {{[](Row& r) { hide(r.a); }, {"b", "c"}},
          {[](Row& r) { r.c.alsoOnce = [&r] { show(r.a); }; }, {"b", "c"}},
          {[](Row&) {}, {"a", "b", "c"}}}},
        {"a's step shows c, still ahead: c steps in the same frame",
         {{[](Row& r) { hide(r.c); }, {"a", "b"}},
          {[](Row& r) { r.a.alsoOnce = [&r] { show(r.c); }; }, {"a", "b", "c"}}}},
        {"a's step hides and shows b",
         {{[](Row& r) {
               // b leaves and rejoins before the frame has reached its place, so it must step
               // exactly once, neither skipped nor doubled.
               r.a.alsoOnce = [&r] {
                   hide(r.b);
                   show(r.b);
               };
           },
           {"a", "b", "c"}}}},
        {"b's step hides a and c",
         {{[](Row& r) {
               // a has already stepped when b hides it, so its label stays in this frame; c is
               // still ahead and must drop out.
               r.b.alsoOnce = [&r] {
                   hide(r.a);
                   hide(r.c);
               };
           },
           {"a", "b"}},
          {[](Row& r) {
               // Shown in the opposite order to their creation, yet a must still step first: the
               // place comes from creation, not from the moment of showing.
               show(r.c);
               show(r.a);
           },
           {"a", "b", "c"}}}},
    };
    for (const RejoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        Row row;
        // Starts all three before the first change, so the cases test a started component coming
        // back and not a first start.
        row.scene.step(0.1f);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            c.frames[i].before(row);
            steps.clear();
            row.scene.step(0.1f);
            EXPECT_EQ(steps, c.frames[i].stepped);
        }
    }
}

TEST(WorldLists, TheDestroyedLeaveEveryListAndTheSurvivorsKeepTheirOrder) {
    steps.clear();
    Scene scene;
    std::vector<SceneObject*> objects;
    std::vector<Stepper*> steppers;
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = scene.createObject("o" + std::to_string(i));
        Stepper& s = o.addComponent<Stepper>();
        s.label = o.name();
        o.addComponent<Mark>();
        objects.push_back(&o);
        steppers.push_back(&s);
    }
    SceneObject& tmpl = scene.createTemplate("Stock/Sword");
    tmpl.addComponent<Mark>();
    // Shown and destroyed within a frame, a hidden one was waiting to start: it must not start, nor be
    // looked at once its memory has gone.
    SceneObject& late = scene.createObject("late");
    // Hidden before its stepper is added, so the stepper is still waiting to start when o1's step
    // shows and destroys the object.
    late.setActive(false);
    late.addComponent<Stepper>().label = "late";
    steppers[1]->alsoOnce = [&] {
        late.setActive(true);
        scene.destroy(late);
    };
    scene.step(0.1f);

    // Five kinds of removal before one frame: a whole object, a single stepper, a single mark, an
    // object after a delay, and a template.
    scene.destroy(*objects[2]);
    scene.destroy(*steppers[5]);
    scene.destroy(*objects[0]->getComponent<Mark>());
    // A delay of 0.15 outlasts one step of 0.1 but not two, so o6 still steps in the next two
    // frames and is missing from the third.
    scene.destroy(*objects[6], 0.15);
    scene.destroy(tmpl);
    steps.clear();
    scene.step(0.1f);
    EXPECT_EQ(steps, (std::vector<std::string>{"o0", "o1", "o3", "o4", "o6", "o7"}));
    // Eight marks less the one that went with o2 and the one taken from o0. o5 lost only its
    // stepper, and o6 is still waiting out its delay.
    EXPECT_EQ(scene.count<Mark>(), 6u);
    EXPECT_EQ(scene.templateAt("Stock/Sword"), nullptr);

    steps.clear();
    scene.step(0.1f); // the delayed destroy comes due at the end of this frame
    scene.step(0.1f);
    // Two frames in one list: six labels with o6 still among them, then five without it.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"o0", "o1", "o3", "o4", "o6", "o7", "o0", "o1", "o3", "o4", "o7"}));
    std::vector<std::string> found;
    // Looking up by type must give the same survivors in the same order as stepping does.
    scene.forEach<Stepper>([&](const Stepper& s) { found.push_back(s.label); });
    EXPECT_EQ(found, (std::vector<std::string>{"o0", "o1", "o3", "o4", "o7"}));
    // Destroying one component leaves its object and the object's other components in place.
    EXPECT_EQ(objects[5]->getComponent<Stepper>(), nullptr);
    EXPECT_NE(objects[5]->getComponent<Mark>(), nullptr);
    EXPECT_EQ(scene.find("o6"), nullptr);
}

} // namespace
