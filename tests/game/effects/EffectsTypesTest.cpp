// The scene effects as content sets them up: every kind loads by name, and a UI click reaches each
// operation by its name, as scene and animation events do.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Animator.h"
#include "game/GameTypes.h"
#include "game/effects/CashRigidSpawner.h"
#include "game/effects/Client.h"
#include "game/effects/Door.h"
#include "game/effects/buttonTween.h"
#include "game/effects/cashTread.h"
#include "game/effects/machineTweens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace engine;

namespace {

// Objects are named by their path from the root, and templates carry the prefix "template:". Press
// refers to Pile, which comes later in the list, so the order of objects does not limit the
// references. The components on Markers are there to be loaded by name, and the click list is
// handled in one tap.
const char* kShop = R"({
  "templates": {
    "Cash/bill": {"name": "bill"},
    "Folk/client": {"name": "client", "components": [{"type": "NavAgent"}, {"type": "Client"}]}
  },
  "objects": [
    {"name": "Belt", "components": [{"type": "cashTread", "cashOntread": ["Belt/B0", "Belt/B1", "Belt/B2"]}],
     "children": [{"name": "B0", "components": [{"type": "Animator"}]},
                  {"name": "B1", "components": [{"type": "Animator"}]},
                  {"name": "B2", "components": [{"type": "Animator"}]}]},
    {"name": "Press", "components": [{"type": "CashRigidSpawner", "spawnpoint": "Press/Mouth",
                                      "ObjToSpawn": "template:Cash/bill", "childOf": "Pile"}],
     "children": [{"name": "Mouth", "position": [0, 1, 0]}]},
    {"name": "Pile", "components": [{"type": "ChecknDestroy", "dump": "Dump"}]},
    {"name": "Dump"},
    {"name": "Caster", "components": [{"type": "machineTweens", "t1": 1, "t2": 2, "t3": 3,
        "event2": [{"target": "Belt", "component": "cashTread", "method": "SendToRack"}]}]},
    {"name": "Door", "components": [{"type": "Animator"}, {"type": "Door"}]},
    {"name": "Markers", "components": [{"type": "GameEvent2"}, {"type": "Desk"}, {"type": "Clerk"},
                                       {"type": "UpgradeUI"}, {"type": "GameDefinitions"}]},
    {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [
        {"type": "UiRect", "position": [100, 100], "size": [80, 40]},
        {"type": "buttonTween", "scaleFactor": 0.5, "willCheckwithButtonInteractivity": false},
        {"type": "Button", "onClick": [
          {"target": "Belt", "component": "cashTread", "method": "SendToAnim"},
          {"target": "Belt", "component": "cashTread", "method": "CashStart", "arg": 2},
          {"target": "Belt", "component": "cashTread", "method": "CashEnd", "arg": 1},
          {"target": "Press", "component": "CashRigidSpawner", "method": "SpawnCash"},
          {"target": "Pile", "component": "ChecknDestroy", "method": "someFunc"},
          {"target": "Caster", "component": "machineTweens", "method": "CallAll"},
          {"target": "Door", "component": "Door", "method": "onTriggerEnter"},
          {"target": "Canvas/Go", "component": "buttonTween", "method": "onPointerDown"}]}]}]}
  ]
})";

class EffectsTypesTest : public ::testing::Test {
protected:
    EffectsTypesTest() {
        // The loader lives just for this constructor, while the scene it made is kept. An unknown
        // type or a bad field in the content would end the setup with an exception.
        ContentLoader loader(registry);
        scene = loader.loadScene(nlohmann::json::parse(kShop), SceneSettings{});
        // One step lets the components start before a test sends its click.
        scene->step(0.02f);
    }
    template <class T> T& at(const char* path) const {
        SceneObject* o = scene->find(path);
        EXPECT_NE(o, nullptr) << path;
        // The path and the component are both expected to be in the content above, as the result
        // is a reference and cannot stand for a missing one.
        return *o->getComponent<T>();
    }
    int triggers(const char* bill, const char* trigger) const {
        return at<Animator>(bill).triggerCount(trigger);
    }
    // Declared before the scene, so it is ready when the constructor loads the content and is
    // destroyed after the scene.
    ComponentRegistry registry = game::gameRegistry();
    std::unique_ptr<Scene> scene;
};

TEST_F(EffectsTypesTest, AClickReachesEveryOperationByItsName) {
    // The point matches the position given to the button's UiRect, so the tap lands on it.
    scene->input().tap({100, 100});
    scene->step(0.02f);

    EXPECT_EQ(triggers("Belt/B0", "toStamp"), 1); // SendToAnim
    EXPECT_EQ(triggers("Belt/B2", "toStamp"), 1); // CashStart 2
    EXPECT_EQ(triggers("Belt/B1", "toRack"), 1);  // CashEnd 1
    EXPECT_EQ(at<game::cashTread>("Belt").x, 1);
    // SpawnCash puts one bill into the pile. someFunc runs after it in the same click and leaves
    // the bill there, since one piece is far from the limit of six.
    EXPECT_EQ(scene->find("Pile")->node().childCount(), 1);
    // Called by name from a click there is no body entering, and the door opens all the same.
    EXPECT_TRUE(at<Animator>("Door").getBool("Open"));
    // The click's own press and release went first; the bound press feedback shrinks it again.
    scene->run(0.2, 0.02f);
    // The factor of 0.5 is applied to a scale of 1. Without the bound press, the release would
    // have had the last word on the size.
    EXPECT_NEAR(scene->find("Canvas/Go")->node().localScale().x, 0.5f, 1e-5f);
    // The cycle started by the click sends a bill to the rack at its second step.
    scene->run(1.0, 0.02f);
    // About 1.2 s have passed since the click: more than the t1 of 1 and less than the t2 of 2. By
    // then event2 has called SendToRack. CashEnd went to B1 during the click, so this trigger on
    // B0 comes from the cycle.
    EXPECT_EQ(triggers("Belt/B0", "toRack"), 1);
}

TEST_F(EffectsTypesTest, AClientKeepsItsOwnAgentFromCreationAlsoInACopy) {
    const SceneObject* tmpl = scene->templateAt("Folk/client");
    ASSERT_NE(tmpl, nullptr);
    // Two copies are made so that a reference still pointing at the template, or at the other
    // copy, is caught. No step runs before the checks, so the agent must be set by the time spawn
    // returns.
    SceneObject& a = scene->spawn(*tmpl);
    SceneObject& b = scene->spawn(*tmpl);
    EXPECT_EQ(a.getComponent<game::Client>()->agent.get(), a.getComponent<NavAgent>());
    EXPECT_EQ(b.getComponent<game::Client>()->agent.get(), b.getComponent<NavAgent>());
}

} // namespace
