#pragma once
// ContentLoader: builds a scene from JSON: the objects and templates as the content reader reads them, and
// the navigation section, which builds the scene's navmesh once every component's fields are read.
//
// {
//   "layers": ["Hover"],                                   extra layer names ("Default" and "UI" exist)
//   "navigation": {"floors": [{"min": [x, z], "max": [x, z]}],
//                  "obstacles": [{"center": [x, y, z], "halfExtents": [x, y, z]}], "agentRadius": 0.3},
//   "templates": {"Popup/popup": OBJECT, ...},             stored trees, found by path or "template:PATH"
//   "objects": [OBJECT, ...]
// }
// OBJECT: see ContentReader.
#include "engine/assembly/ComponentRegistry.h"
#include "engine/core/ContentError.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>

namespace engine {

class Scene;
struct SceneSettings;

class ContentLoader {
public:
    explicit ContentLoader(const TypeRegistry& registry) : registry_(registry) {}

    // Adds the content to a scene that has no objects yet. On failure the scene must be thrown away.
    void load(Scene& scene, const nlohmann::json& content) const;
    std::unique_ptr<Scene> loadScene(const nlohmann::json& content, const SceneSettings& settings) const;
    std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file,
                                         const SceneSettings& settings) const;

    static nlohmann::json readJsonFile(const std::filesystem::path& file); // ContentError when unreadable

private:
    const TypeRegistry& registry_;
};

} // namespace engine
