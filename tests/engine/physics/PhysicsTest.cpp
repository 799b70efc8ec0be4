// Loose bodies fall, land and come to rest with a velocity of exactly zero; triggers report bodies that
// enter and leave them.
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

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

TEST(Physics, ABodyFallsLandsAndRestsAtExactlyZero) {
    Scene scene;
    SceneObject& bill = scene.createObject("bill");
    bill.node().setPosition(Vec3(0, 3, 0));
    bill.addComponent<BoxCollider>().size = Vec3(0.5f, 0.1f, 0.25f);
    Rigidbody& body = bill.addComponent<Rigidbody>();
    body.velocity = Vec3(2, 0, 0);
    scene.run(5.0, 1.0f / 60);
    EXPECT_NEAR(bill.node().position().y, 0.05f, 1e-5f);
    EXPECT_EQ(body.velocity, Vec3(0.0f));
    EXPECT_GT(bill.node().position().x, 0.5f);
}

TEST(Physics, TriggersSeeBodiesEnterAndLeave) {
    Scene scene;
    SceneObject& door = scene.createObject("door");
    door.addComponent<BoxCollider>().isTrigger = true;
    auto& log = door.addComponent<TriggerLog>();
    SceneObject& walker = scene.createObject("walker");
    walker.node().setPosition(Vec3(-3, 0.5f, 0));
    walker.addComponent<BoxCollider>();
    walker.addComponent<Rigidbody>().isKinematic = true;
    scene.step(0.02f);
    walker.node().setPosition(Vec3(0, 0.5f, 0));
    scene.step(0.02f);
    scene.step(0.02f);
    walker.node().setPosition(Vec3(3, 0.5f, 0));
    scene.step(0.02f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter walker", "exit walker"}));
}

} // namespace
