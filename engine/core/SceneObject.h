#pragma once
// SceneObject: a named thing in the scene with a tag, a layer, an active flag, its components and its node.
#include "engine/core/Life.h"
#include "engine/core/Node.h"
#include "engine/core/PoolAllocator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;

class SceneObject : public Living {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return *world_; }
    Scene& scene() const; // its world as the scene that owns the services
    Node& node() { return node_; }
    const Node& node() const { return node_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Own flag, and the flag together with every ancestor's.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // A template is a stored tree outside the scene: never updated, only copied.
    bool isTemplate() const { return isTemplate_; }
    bool isDestroyed() const { return !isAlive(); }

    // Components.
    using ComponentList = PooledVector<std::unique_ptr<Component>>;
    const ComponentList& components() const { return components_; }
    template <class T, class... Args> T& addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // A new value whenever one of its components is added, destroyed, enabled or disabled, and no two
    // objects ever share one: what was found among its components holds while this is the same.
    uint64_t componentsStamp() const { return componentsStamp_; }

    // Attaches a component built by content loading (inside the scene's batch).
    Component& attachForLoad(std::unique_ptr<Component> component) { return attach(std::move(component)); }

    // The path from the top of its tree, "Shop/Counter1".
    std::string path() const;

private:
    friend class Spawner;
    friend class World;
    friend class Node;
    friend class Component;
    void componentsChanged() { componentsStamp_ = ++lastComponentsStamp_; }
    static inline uint64_t lastComponentsStamp_ = 0;
    Component& attach(std::unique_ptr<Component> component);
    void hierarchyChanged();
    void refreshActive(bool parentActive);
    void settleActive(bool parentActive, PooledVector<SceneObject*>& changed);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    uint64_t creationOrder_ = 0; // the world keeps its objects in this order
    uint64_t componentsStamp_ = ++lastComponentsStamp_;
    Node node_;
    ComponentList components_;
};

} // namespace engine

#include "engine/core/SceneObject.inl"
