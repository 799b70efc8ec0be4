#include "engine/core/SceneEvent.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

void SceneEvent::invoke() const {
    // Copies: an action may change this event (or destroy its owner) while it runs.
    const auto actions = actions_;
    const auto listeners = listeners_;
    for (const auto& a : actions) {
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
