#include "engine/core/SceneEvent.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

void SceneEvent::invoke() const {
    // An action may destroy this event's owner (the memory stays until the frame's end) or change this very
    // event: the actions are read as they were when the run began (see setActionsAside), the listeners
    // from a copy.
    struct Running {
        const SceneEvent& event;
        explicit Running(const SceneEvent& e) : event(e) { ++event.running_; }
        ~Running() {
            if (--event.running_ == 0) event.setAside_.clear();
        }
    } running(*this);
    const SceneAction* const actions = actions_.data();
    const size_t count = actions_.size();
    const auto listeners = listeners_;
    for (size_t i = 0; i < count; ++i) {
        const SceneAction& a = actions[i];
        if (a.bound && a.targetComponent) {
            ComponentFault::guard(*a.targetComponent, a.method,
                                  [&a] { a.bound->call(*a.targetComponent, a.arg); });
        } else if (!a.bound && a.targetObject) {
            callObjectMethod(*a.targetObject, a.method, a.arg);
        }
    }
    for (const auto& [id, fn] : listeners)
        if (fn) fn();
}

void SceneEvent::setActionsAside() {
    if (running_ == 0) return;
    setAside_.push_back(std::move(actions_)); // the running list keeps its place in memory
    actions_ = setAside_.back();
}

int SceneEvent::addListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneEvent::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool SceneEvent::isObjectMethod(const std::string& name) {
    return name == "SetActive" || name == "Destroy";
}

void SceneEvent::callObjectMethod(SceneObject& target, const std::string& name, const Arg& arg) {
    if (name == "SetActive") {
        const bool* b = std::get_if<bool>(&arg);
        target.setActive(b ? *b : true);
    } else if (name == "Destroy") {
        target.world().destroy(target);
    }
}

} // namespace engine
