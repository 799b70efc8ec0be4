#pragma once
// Ui: the hit test of the user interface: every element under a screen point, topmost first.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Scene;
class SceneObject;

class Ui {
public:
    explicit Ui(Scene& scene) : scene_(scene) {}
    std::vector<SceneObject*> hitTest(Vec2 screen) const;

private:
    Scene& scene_;
};

} // namespace engine
