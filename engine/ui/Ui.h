#pragma once
// Ui: the hit test of the user interface: every element under a screen point, topmost first.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class World;
class SceneObject;

class Ui {
public:
    explicit Ui(World& world) : world_(world) {}
    std::vector<SceneObject*> hitTest(Vec2 screen) const;

private:
    World& world_;
};

} // namespace engine
