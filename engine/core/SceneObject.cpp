/*
 * Works out whether an object counts as active, from its own flag and those of its ancestors, and
 * hands the outcome to the world. A change of flag or of parent goes through refreshActive:
 * settleActive first writes the new state down the subtree and collects the objects that changed,
 * then their components are reported to World::activeChanged. Attaching components and keeping the
 * list of roots are left to the world.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

Scene& SceneObject::scene() const {
    return world_->scene();
}

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), node_(*this) {}

SceneObject::~SceneObject() = default;

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    return world_->attach(*this, std::move(component));
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Node* parent = node_.parent();
    refreshActive(parent ? parent->object().activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    // Every flag of the subtree is settled before any hook runs, so an onEnable sees its children as they
    // now are.
    PooledVector<SceneObject*> changed;
    settleActive(parentActive, changed);
    for (SceneObject* o : changed)
        for (size_t i = 0; i < o->components_.size(); ++i)
            world_->activeChanged(*o->components_[i], o->activeInHierarchy_);
}

void SceneObject::settleActive(bool parentActive, PooledVector<SceneObject*>& changed) {
    const bool now = !isTemplate_ && isAlive() && parentActive && activeSelf_;
    // Children depend on this object only through the result, so when it stays the same the whole
    // subtree below can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_)
        c->settleActiveAndEnabled();
    // An object is listed before its children, so the hooks of a parent run ahead of theirs.
    changed.push_back(this);
    for (Node* child : node_.children())
        child->object().settleActive(activeInHierarchy_, changed);
}

void SceneObject::hierarchyChanged() {
    const Node* parent = node_.parent();
    refreshActive(parent ? parent->object().activeInHierarchy_ : true);
    world_->reparented(*this);
}

std::string SceneObject::path() const {
    std::string out = name_;
    for (const Node* n = node_.parent(); n; n = n->parent())
        out = n->object().name() + "/" + out;
    return out;
}

} // namespace engine
