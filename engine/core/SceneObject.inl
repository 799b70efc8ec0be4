#pragma once
// Template members of SceneObject.
#include "engine/core/Component.h"

#include <type_traits>

namespace engine {

template <class T> const TypeInfo& typeInfoOf();

template <class T, class... Args> T& SceneObject::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (!c->isAlive()) continue;
        // A final type has no kinds below it: comparing the type is the whole test, and far cheaper than a
        // cast that fails, which compares type names.
        if constexpr (std::is_final_v<T>) {
            if (&c->typeInfo() == &typeInfoOf<T>()) return static_cast<T*>(c.get());
        } else if (T* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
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
