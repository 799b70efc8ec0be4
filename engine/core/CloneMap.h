#pragma once
// CloneMap: while a tree is copied, maps each original object and component to its copy, so that
// references inside the tree point into the copy and references outside it stay as they were.
// A spawn adds every object, then every component, and only then looks most of them up: the pairs are
// kept in flat lists from the block pool and sorted once, on the first look-up after an add.
#include "engine/core/PoolAllocator.h"

#include <utility>

namespace engine {

class SceneObject;
class Component;
class Node;

class CloneMap {
public:
    void add(const SceneObject* original, SceneObject* copy);
    void add(const Component* original, Component* copy);

    SceneObject* map(SceneObject* original) const;
    Component* map(Component* original) const;
    Node* map(Node* original) const;

private:
    using Pairs = PooledVector<std::pair<const void*, void*>>;
    static void* find(Pairs& pairs, bool& sorted, const void* original);

    mutable Pairs objects_;
    mutable Pairs components_;
    mutable bool objectsSorted_ = true;
    mutable bool componentsSorted_ = true;
};

} // namespace engine
