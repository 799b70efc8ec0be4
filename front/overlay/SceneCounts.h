#pragma once
// SceneCounts: how much the scene holds right now: objects and components in the scene's tree (templates
// apart) and the navigation agents walking.
namespace engine {
class Scene;
}

namespace front {

struct SceneCounts {
    int objects = 0;
    int components = 0;
    int walkers = 0;

    static SceneCounts of(const engine::Scene& scene);
};

} // namespace front
