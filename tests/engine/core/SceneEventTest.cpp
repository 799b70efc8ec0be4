// A scene event runs the actions it had when it began: an action may add to its own event or destroy the
// event's owner, and the run goes on as it was.
#include "engine/core/SceneEvent.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> journal;

class Caller : public Component {
    ENGINE_COMPONENT(Caller)
public:
    SceneEvent event;
    void Ping() { journal.push_back("ping"); }
    void Grow() {
        journal.push_back("grow");
        event.addAction(action(*this, "Ping"));
    }
    static SceneAction action(Component& target, const std::string& method) {
        SceneAction a;
        a.targetComponent = &target;
        a.method = method;
        a.bound = target.typeInfo().method(method);
        return a;
    }
    static void reflect(Reflect<Caller>& r) { r.method("Ping", &Caller::Ping).method("Grow", &Caller::Grow); }
};
ENGINE_DEFINE_COMPONENT(Caller)

TEST(SceneEventTest, ARunKeepsTheActionsItBeganWith) {
    journal.clear();
    Scene scene;
    Caller& owner = scene.createObject("owner").addComponent<Caller>();
    Caller& other = scene.createObject("other").addComponent<Caller>();
    owner.event.addAction(Caller::action(owner, "Grow"));
    owner.event.addAction(Caller::action(other, "Ping"));
    owner.event.invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"grow", "ping"}));
    journal.clear();
    owner.event.invoke(); // the ping added by the first run, then one more added
    EXPECT_EQ(journal, (std::vector<std::string>{"grow", "ping", "ping"}));
    EXPECT_EQ(owner.event.actions().size(), 4u);

    // Destroying the owner empties its actions' targets at once; the rest of the run still goes.
    SceneAction destroy;
    destroy.targetObject = &owner.object();
    destroy.method = "Destroy";
    owner.event.actions().insert(owner.event.actions().begin(), destroy);
    journal.clear();
    owner.event.invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"ping"})); // only the other's ping is left to run
    EXPECT_TRUE(owner.object().isDestroyed());
}

} // namespace
