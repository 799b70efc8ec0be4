/*
 * Walks the tree depth first from each root, adding up objects and their components; walkers come
 * from a separate search by type.
 */
#include "front/overlay/SceneCounts.h"

#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"

namespace front {

namespace {

void countTree(const engine::SceneObject& object, SceneCounts& counts) {
    // Nothing here tests for activity, so inactive objects in the tree count too.
    ++counts.objects;
    counts.components += static_cast<int>(object.components().size());
    for (const engine::Node* child : object.node().children())
        countTree(child->object(), counts);
}

} // namespace

SceneCounts SceneCounts::of(const engine::Scene& scene) {
    SceneCounts counts;
    for (const engine::SceneObject* root : scene.roots())
        countTree(*root, counts);
    counts.walkers = static_cast<int>(scene.findAll<engine::NavAgent>().size());
    return counts;
}

} // namespace front
