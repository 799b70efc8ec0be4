/*
 * Draws an object into the current ImGui window: its path, its placement, then a collapsible table
 * for each live component. The rows come from fields(), which gets names and texts from the
 * component's type information, so no concrete component type is named here.
 */
#include "front/overlay/ObjectFieldView.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

#include <imgui.h>

namespace front {

std::vector<ObjectFieldView::FieldRow> ObjectFieldView::fields(const engine::Component& component) {
    const engine::TypeInfo& info = component.typeInfo();
    // When given, constSelf turns the base pointer into the one the show functions take; otherwise
    // the component's own address serves.
    const void* self = info.constSelf ? info.constSelf(&component) : &component;
    std::vector<FieldRow> rows;
    // A field without a show function still gets its row, with a question mark as the value.
    for (const engine::FieldInfo& field : info.fields)
        rows.push_back({field.name, field.show ? field.show(self) : "?"});
    return rows;
}

void ObjectFieldView::draw(const engine::SceneObject& object) {
    ImGui::TextUnformatted(object.path().c_str());
    drawPlacement(object);
    for (const auto& component : object.components())
        if (component->isAlive()) drawComponent(*component);
}

void ObjectFieldView::drawPlacement(const engine::SceneObject& object) {
    const engine::Node& node = object.node();
    const engine::Vec3 p = node.localPosition(), r = node.localEulerAngles(), s = node.localScale();
    const engine::Vec3 w = node.position();
    ImGui::Text("active %s (in the hierarchy %s), tag \"%s\", layer %d", object.activeSelf() ? "yes" : "no",
                object.activeInHierarchy() ? "yes" : "no", object.tag().c_str(), object.layer());
    ImGui::Text("local position %.3g, %.3g, %.3g", p.x, p.y, p.z);
    ImGui::Text("local rotation %.3g, %.3g, %.3g", r.x, r.y, r.z);
    ImGui::Text("local scale    %.3g, %.3g, %.3g", s.x, s.y, s.z);
    ImGui::Text("world position %.3g, %.3g, %.3g", w.x, w.y, w.z);
}

void ObjectFieldView::drawComponent(const engine::Component& component) {
    const std::string& type = component.typeInfo().name;
    // The address keeps the ids of two components of the same type apart; without it their headers
    // would clash.
    ImGui::PushID(&component);
    const bool open =
        ImGui::CollapsingHeader(type.empty() ? "component" : type.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    if (open) {
        const std::vector<FieldRow> rows = fields(component);
        if (rows.empty()) ImGui::TextDisabled("no fields");
        // ImGui wants EndTable only when BeginTable returned true, so it stays inside this branch.
        if (!rows.empty() &&
            ImGui::BeginTable("fields", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
            for (const FieldRow& row : rows) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(row.name.c_str());
                ImGui::TableSetColumnIndex(1);
                // Passed as an argument, not as the format, so a percent sign in a value prints as
                // it is.
                ImGui::TextWrapped("%s", row.value.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::PopID();
}

} // namespace front
