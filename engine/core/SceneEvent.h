#pragma once
// SceneEvent: an ordered list of actions set up in content (target + method name + optional argument)
// or added by code, invoked together. An action whose target is gone is skipped.
#include "engine/core/Arg.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;
struct MethodInfo;

struct SceneAction {
    Ref<SceneObject> targetObject;  // set for the object's own methods ("SetActive")
    Ref<Component> targetComponent; // set for a component's registered method
    std::string method;
    const MethodInfo* bound = nullptr;
    Arg arg;
};

class SceneEvent {
public:
    void invoke() const;

    void addAction(SceneAction action) {
        setActionsAside();
        actions_.push_back(std::move(action));
    }
    const std::vector<SceneAction>& actions() const { return actions_; }
    std::vector<SceneAction>& actions() { // for changing them
        setActionsAside();
        return actions_;
    }

    // Code-bound listeners are runtime state: a copied template does not carry them.
    int addListener(std::function<void()> listener);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return actions_.empty() && listeners_.empty(); }

    // The methods every scene object answers to by name.
    static bool isObjectMethod(const std::string& name);
    static void callObjectMethod(SceneObject& target, const std::string& name, const Arg& arg);

private:
    // A running event reads its actions in place. Changing them while it runs first sets the running list
    // aside, untouched, until the outermost run ends; the change goes to a copy.
    void setActionsAside();

    std::vector<SceneAction> actions_;
    mutable int running_ = 0;
    mutable std::vector<std::vector<SceneAction>> setAside_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListenerId_ = 1;
};

} // namespace engine
