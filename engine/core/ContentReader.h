#pragma once
// ContentReader: builds a world's objects from JSON. The whole file is read before any component is told
// it was created, so a bad file fails with one ContentError naming the place, and leaves no half-loaded
// world.
//
// {
//   "layers": ["Hover"],                                   extra layer names ("Default" and "UI" exist)
//   "templates": {"Popup/popup": OBJECT, ...},             stored trees, found by path or "template:PATH"
//   "objects": [OBJECT, ...],
//   SECTION: ...                                           read by whoever added the section
// }
// OBJECT: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//          "components": [{"type": "Counter", FIELD: VALUE, ...}], "children": [OBJECT, ...]}
#include "engine/core/ContentError.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class LoadContext;
class World;

class ContentReader {
public:
    // Reads a top-level section of the content that a service owns, after every component's fields.
    using SectionReader = std::function<void(const nlohmann::json& section, LoadContext& ctx)>;

    explicit ContentReader(const TypeRegistry& registry) : registry_(registry) {}
    ContentReader& addSection(std::string key, SectionReader reader);

    // Adds the content to a world that has no objects yet. On failure the world must be thrown away.
    void read(World& world, const nlohmann::json& content) const;

    static nlohmann::json readJsonFile(const std::filesystem::path& file); // ContentError when unreadable
    // The text of a content file; `name` names it in the error.
    static nlohmann::json parseJson(std::string_view text, const std::string& name);
    static constexpr int kMostDepth = 256;

private:
    const TypeRegistry& registry_;
    std::vector<std::pair<std::string, SectionReader>> sections_;
};

} // namespace engine
