#include "engine/core/CloneMap.h"

#include "engine/core/SceneObject.h"

namespace engine {

SceneObject* CloneMap::map(SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

Component* CloneMap::map(Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? original : it->second;
}

Node* CloneMap::map(Node* original) const {
    if (!original) return nullptr;
    SceneObject* owner = &original->object();
    SceneObject* mapped = map(owner);
    return mapped == owner ? original : &mapped->node();
}

} // namespace engine
