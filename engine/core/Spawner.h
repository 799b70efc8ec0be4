#pragma once
// Spawner: copies a tree of objects (a template or any object) into its world: first the objects, then
// their components, then the components' fields, so that references inside the tree point into the copy
// and the copy's components are told they were created only once the whole tree exists.
#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"

namespace engine {

class Node;
class SceneObject;
class World;

class Spawner {
public:
    explicit Spawner(World& world) : world_(world) {}

    SceneObject& spawn(const SceneObject& original, Vec3 position, Quat rotation); // a new root
    SceneObject& spawn(const SceneObject& original, Node& parent, bool keepWorld);

private:
    SceneObject& cloneTree(const SceneObject& original, Node* parent);
    void copyComponents(const SceneObject& original, SceneObject& copy);
    void cloneFieldsOfTree(const SceneObject& original);

    World& world_;
    CloneMap map_;
};

} // namespace engine
