/*
 * Records pairs of original and copy and answers look-ups by binary search. Each add clears its
 * list's sorted flag and the next find sorts again, so mixing adds with look-ups costs repeated
 * sorting. An original without a pair maps to itself.
 */
#include "engine/core/CloneMap.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

void CloneMap::add(const SceneObject* original, SceneObject* copy) {
    objects_.emplace_back(original, copy);
    objectsSorted_ = false;
}

void CloneMap::add(const Component* original, Component* copy) {
    components_.emplace_back(original, copy);
    componentsSorted_ = false;
}

void* CloneMap::find(Pairs& pairs, bool& sorted, const void* original) {
    auto byOriginal = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!sorted) {
        std::sort(pairs.begin(), pairs.end(), byOriginal);
        sorted = true;
    }
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair<const void*, void*>(original, nullptr),
                               byOriginal);
    // lower_bound gives the first pair not below the key, which may belong to another original,
    // hence the equality test.
    return it != pairs.end() && it->first == original ? it->second : nullptr;
}

SceneObject* CloneMap::map(SceneObject* original) const {
    void* copy = find(objects_, objectsSorted_, original);
    return copy ? static_cast<SceneObject*>(copy) : original;
}

Component* CloneMap::map(Component* original) const {
    void* copy = find(components_, componentsSorted_, original);
    return copy ? static_cast<Component*>(copy) : original;
}

// Nodes have no pairs of their own: the owner is mapped and its copy's node returned, so adding
// the object is enough.
Node* CloneMap::map(Node* original) const {
    if (!original) return nullptr;
    SceneObject* owner = &original->object();
    SceneObject* mapped = map(owner);
    return mapped == owner ? original : &mapped->node();
}

} // namespace engine
