/*
 * Draws the scene's objects recursively as ImGui tree nodes and keeps one selection, set by
 * select() or a click. select() also raises reveal_, which the next draw uses to open the
 * ancestors and scroll to the row, then clears.
 */
#include "front/overlay/SceneTreeView.h"

#include "engine/assembly/Scene.h"

#include <imgui.h>

namespace front {

void SceneTreeView::select(engine::SceneObject* object) {
    selected_.reset(object);
    reveal_ = object != nullptr;
}

void SceneTreeView::draw(const engine::Scene& scene) {
    for (engine::SceneObject* root : scene.roots())
        drawObject(*root);
    reveal_ = false;
}

void SceneTreeView::drawObject(engine::SceneObject& object) {
    engine::SceneObject* selected = selected_.get();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.node().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // Only ancestors are forced open; the selected object keeps its own state.
    if (reveal_ && selected && selected != &object && selected->node().isDescendantOf(object.node()))
        ImGui::SetNextItemOpen(true);
    if (!object.activeSelf())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's id, so equal names do not clash.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s%s", object.name().c_str(),
                                        object.activeSelf() ? "" : " (inactive)");
    if (!object.activeSelf()) ImGui::PopStyleColor();
    // A click that opens or closes the node does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_.reset(&object);
    if (reveal_ && selected == &object) ImGui::SetScrollHereY();
    if (!open) return;
    for (engine::Node* child : object.node().children())
        drawObject(child->object());
    ImGui::TreePop();
}

} // namespace front
