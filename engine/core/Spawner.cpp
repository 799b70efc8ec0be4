/*
 * Both spawn overloads run the same three passes over the original between beginBatch and endBatch
 * and differ in how the copy is placed. The passes share map_, from originals to copies: cloneTree
 * enters the objects, copyComponents enters the components, and cloneFieldsOfTree reads it. Dead
 * objects and components are left out in every pass, so each lookup finds what an earlier pass
 * entered.
 */
#include "engine/core/Spawner.h"

#include "engine/core/Codec.h"
#include "engine/core/World.h"

namespace engine {

SceneObject& Spawner::spawn(const SceneObject& original, Vec3 position, Quat rotation) {
    world_.beginBatch();
    SceneObject& copy = cloneTree(original, nullptr);
    copy.node_.localPosition_ = position;
    copy.node_.localRotation_ = glm::normalize(rotation);
    copyComponents(original, copy);
    cloneFieldsOfTree(original);
    // The whole copy is still flagged inactive here, so settling it counts as a flip for each
    // object that ends up active, and the hooks find the fields already filled.
    copy.refreshActive(true);
    world_.endBatch();
    return copy;
}

SceneObject& Spawner::spawn(const SceneObject& original, Node& parent, bool keepWorld) {
    world_.beginBatch();
    const Vec3 worldPos = original.node().position();
    const Quat worldRot = original.node().rotation();
    SceneObject& copy = cloneTree(original, &parent);
    if (keepWorld) {
        const Vec3 worldScale = original.node().lossyScale();
        const Vec3 parentScale = parent.lossyScale();
        copy.node_.setPosition(worldPos);
        copy.node_.setRotation(worldRot);
        // Turns world scale into local scale per axis: 2 under a parent scale of 4 gives 0.5. A
        // parent axis of 0 gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            copy.node_.localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    copyComponents(original, copy);
    cloneFieldsOfTree(original);
    copy.refreshActive(parent.object().activeInHierarchy_);
    world_.endBatch();
    return copy;
}

SceneObject& Spawner::cloneTree(const SceneObject& original, Node* parent) {
    SceneObject& copy = world_.createObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.activeInHierarchy_ = false; // settled once the whole tree is placed
    copy.node_.localPosition_ = original.node_.localPosition_;
    copy.node_.localRotation_ = original.node_.localRotation_;
    copy.node_.localScale_ = original.node_.localScale_;
    map_.add(&original, &copy);
    for (const Node* child : original.node_.children())
        if (child->object().isAlive()) cloneTree(child->object(), &copy.node_);
    return copy;
}

void Spawner::copyComponents(const SceneObject& original, SceneObject& copy) {
    for (const auto& c : original.components_) {
        if (!c->isAlive()) continue;
        const TypeInfo& info = c->typeInfo();
        if (!info.create) continue;
        std::unique_ptr<Component> fresh = info.create();
        fresh->enabled_ = c->enabled_;
        // Must come before the attach, since the move leaves fresh null.
        map_.add(c.get(), fresh.get());
        world_.attach(copy, std::move(fresh));
    }
    for (size_t i = 0; i < original.node_.children().size(); ++i) {
        const SceneObject& child = original.node_.children()[i]->object();
        if (child.isAlive()) copyComponents(child, *map_.map(const_cast<SceneObject*>(&child)));
    }
}

void Spawner::cloneFieldsOfTree(const SceneObject& original) {
    for (const auto& c : original.components_) {
        // The same test as in copyComponents: a component skipped there has no copy in map_.
        if (!c->isAlive() || !c->typeInfo().create) continue;
        Component* copy = map_.map(c.get());
        const TypeInfo& info = c->typeInfo();
        // A field may refer to a sibling later in the tree, which map_ already holds because the
        // earlier passes covered the whole tree.
        cloneFields(info, info.self(copy), info.constSelf(c.get()), map_);
    }
    for (const Node* child : original.node_.children())
        if (child->object().isAlive()) cloneFieldsOfTree(child->object());
}

} // namespace engine
