#pragma once
// CloneMap: while a tree is copied, maps each original object and component to its copy, so that
// references inside the tree point into the copy and references outside it stay as they were.
#include <unordered_map>

namespace engine {

class SceneObject;
class Component;
class Node;

class CloneMap {
public:
    void add(const SceneObject* original, SceneObject* copy) { objects_[original] = copy; }
    void add(const Component* original, Component* copy) { components_[original] = copy; }

    SceneObject* map(SceneObject* original) const;
    Component* map(Component* original) const;
    Node* map(Node* original) const;

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

} // namespace engine
