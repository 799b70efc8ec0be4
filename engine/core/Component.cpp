/*
 * Keeps a component's active state in step with its hooks, and forwards its timed calls, routines
 * and clock to the world. Changes of state meet in one cached flag, which setEnabled settles
 * before it tells the object and world and runs a hook.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <stdexcept>
#include <string>

namespace engine {

void Component::settleActiveAndEnabled() {
    const bool was = activeAndEnabled_;
    activeAndEnabled_ = enabled_ && isAlive() && object_ && object_->activeInHierarchy();
    // Only a started component going from off to on rejoins; going off removes nothing from the
    // lists here.
    if (activeAndEnabled_ && !was && started_) world_->rejoinFrameLists(*this);
}

bool Component::wantsTriggerEvents() const {
    const TypeInfo& type = typeInfo();
    return type.hearsTriggers && !(type.triggersOnlyShow && world_ && !world_->shown());
}

bool Component::inShownWorld() const {
    return !world_ || world_->shown();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    settleActiveAndEnabled();
    if (object_) {
        object_->componentsChanged();
        world().structureChanged(*this);
    }
    if (enabled && object_) world().componentEnabled(*this);
    // Before creation, or under an inactive object, the flags change but neither hook runs.
    if (!created_ || !object_->activeInHierarchy()) return;
    if (enabled && !enabledHookOn_) {
        // Set before the hook, so that onEnable may call setEnabled(false): the nested call finds
        // the flag on and runs onDisable at once.
        enabledHookOn_ = true;
        onEnable();
    } else if (!enabled && enabledHookOn_) {
        enabledHookOn_ = false;
        onDisable();
    }
}

static const MethodInfo& methodOrThrow(const Component& c, std::string_view name) {
    const MethodInfo* m = c.typeInfo().method(name);
    // An unknown name throws when the call is scheduled, not when it falls due.
    if (!m)
        throw std::logic_error("no method \"" + std::string(name) + "\" registered on " + c.typeInfo().name);
    return *m;
}

void Component::invoke(std::string_view method, float delay) {
    // The delay becomes an absolute due time: at time 10, a delay of 0.5 is due at 10.5.
    world().timedCalls().schedule(*this, methodOrThrow(*this, method), world().time() + delay, 0.0, false);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
    world().timedCalls().schedule(*this, methodOrThrow(*this, method), world().time() + delay, interval,
                                  true);
}

void Component::cancelInvoke(std::string_view method) {
    world().timedCalls().cancel(*this, method);
}
void Component::cancelInvoke() {
    world().timedCalls().cancelAll(*this);
}
bool Component::isInvoking(std::string_view method) const {
    return world().timedCalls().pending(*this, method);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
    world().routines().stop(handle);
}
void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}

double Component::time() const {
    return world().time();
}
float Component::deltaTime() const {
    return world().deltaTime();
}

} // namespace engine
