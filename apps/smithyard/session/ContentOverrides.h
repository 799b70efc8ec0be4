#pragma once
// ContentOverrides: writes `--set` overrides into the shop's JSON before it loads, checking each one
// through the field tables: the object path, the component on it, the field in the component's table (or
// inside one of its records), and the kind of value. A mistake names what is wrong and the nearest names
// that do exist. What only the loader can judge (a list of records, a reference) it judges while loading;
// explain() then tells that failure as the override's.
#include "apps/smithyard/session/Override.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class ContentError;
} // namespace engine

namespace smithyard {

class ContentOverrides {
public:
    ContentOverrides(const engine::ComponentRegistry& registry, Overrides overrides);
    // Throws OverrideError; the content is changed only when every override fits.
    void apply(nlohmann::json& content);
    // A load error inside an overridden value, told as a mistake of that override; none when elsewhere.
    std::optional<std::string> explain(const engine::ContentError& error) const;

private:
    struct Found {
        nlohmann::json* object = nullptr;
        std::string place; // the loader's name for where it is: objects[3].children[5]
    };
    Found findObject(nlohmann::json& content, const Override& o) const;
    nlohmann::json& findComponent(const Found& object, const Override& o, std::string& place) const;
    nlohmann::json& findField(nlohmann::json& component, const Override& o, std::string& place) const;

    const engine::ComponentRegistry& registry_;
    Overrides overrides_;
    std::vector<std::string> places_; // where each override was written
};

} // namespace smithyard
