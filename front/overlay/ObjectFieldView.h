#pragma once
// ObjectFieldView: the selected object, read-only: its placement, then every component with its fields as
// the component's field table lists them (the same table content is loaded through).
#include <string>
#include <vector>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace front {

class ObjectFieldView {
public:
    struct FieldRow {
        std::string name;
        std::string value;
    };

    static std::vector<FieldRow> fields(const engine::Component& component);
    static void draw(const engine::SceneObject& object); // ImGui widgets in the current window

private:
    static void drawPlacement(const engine::SceneObject& object);
    static void drawComponent(const engine::Component& component);
};

} // namespace front
