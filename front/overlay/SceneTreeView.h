#pragma once
// SceneTreeView: the scene's objects as a tree (names, inactive ones greyed), and the one selected in it,
// by a click in the tree or by a pick in the world, which opens the tree down to it.
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace front {

class SceneTreeView {
public:
    void draw(const engine::Scene& scene); // ImGui widgets in the current window
    void select(engine::SceneObject* object);
    engine::SceneObject* selected() const { return selected_.get(); }

private:
    void drawObject(engine::SceneObject& object);

    engine::Ref<engine::SceneObject> selected_;
    bool reveal_ = false; // open the tree down to the selection on the next draw
};

} // namespace front
