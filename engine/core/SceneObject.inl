#pragma once
// Template members of SceneObject.
#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args> T& SceneObject::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (c->isAlive())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Node* child : node_.children())
        if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> T* SceneObject::getComponentInParent() const {
    for (const Node* n = &node_; n; n = n->parent())
        if (T* t = n->object().getComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
    for (const auto& c : components_)
        if (c->isAlive())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const Node* child : node_.children()) {
        auto sub = child->object().getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

} // namespace engine
