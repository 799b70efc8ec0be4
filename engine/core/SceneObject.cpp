#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), node_(*this) {}

SceneObject::~SceneObject() = default;

Component& SceneObject::attach(std::unique_ptr<Component> component) { return scene_->attach(*this, std::move(component)); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Node* parent = node_.parent();
    refreshActive(parent ? parent->object().activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = !isTemplate_ && isAlive() && parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) scene_->activeChanged(*c, now);
    // A hook may have re-parented children; walk a copy.
    const auto children = node_.children();
    for (Node* child : children) child->object().refreshActive(activeInHierarchy_);
}

void SceneObject::hierarchyChanged() {
    const Node* parent = node_.parent();
    refreshActive(parent ? parent->object().activeInHierarchy_ : true);
    scene_->reparented(*this);
}

std::string SceneObject::path() const {
    std::string out = name_;
    for (const Node* n = node_.parent(); n; n = n->parent()) out = n->object().name() + "/" + out;
    return out;
}

} // namespace engine
