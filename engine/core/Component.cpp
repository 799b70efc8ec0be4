#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

#include <stdexcept>
#include <string>

namespace engine {

Node& Component::node() const {
    return object_->node();
}
Scene& Component::scene() const {
    return object_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && isAlive() && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled && object_) scene().componentEnabled();
    if (!created_ || !object_->activeInHierarchy()) return;
    if (enabled && !enabledHookOn_) {
        enabledHookOn_ = true;
        onEnable();
    } else if (!enabled && enabledHookOn_) {
        enabledHookOn_ = false;
        onDisable();
    }
}

static const MethodInfo& methodOrThrow(const Component& c, std::string_view name) {
    const MethodInfo* m = c.typeInfo().method(name);
    if (!m)
        throw std::logic_error("no method \"" + std::string(name) + "\" registered on " + c.typeInfo().name);
    return *m;
}

void Component::invoke(std::string_view method, float delay) {
    scene().timedCalls().schedule(*this, methodOrThrow(*this, method), scene().time() + delay, 0.0, false);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
    scene().timedCalls().schedule(*this, methodOrThrow(*this, method), scene().time() + delay, interval,
                                  true);
}

void Component::cancelInvoke(std::string_view method) {
    scene().timedCalls().cancel(*this, method);
}
void Component::cancelInvoke() {
    scene().timedCalls().cancelAll(*this);
}
bool Component::isInvoking(std::string_view method) const {
    return scene().timedCalls().pending(*this, method);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return scene().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
    scene().routines().stop(handle);
}
void Component::stopAllRoutines() {
    scene().routines().stopAll(*this);
}

double Component::time() const {
    return scene().time();
}
float Component::deltaTime() const {
    return scene().deltaTime();
}

} // namespace engine
