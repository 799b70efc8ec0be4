/*
 * Stateless helpers for a progress bar whose node and fill image are held by the caller.
 * spawnUnderHover sets those two references, and the other functions take them back to move, show
 * or fill the bar. An empty reference makes a call do nothing, so callers need no checks of their
 * own.
 */
#include "game/workshop/HoverSlider.h"

#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace game {

void HoverSlider::spawnUnderHover(engine::Scene& scene, const engine::Ref<engine::SceneObject>& prefab,
                                  engine::Ref<engine::Node>& slider, engine::Ref<engine::Image>& fill) {
    engine::SceneObject* hover = scene.findWithTag("Hover");
    if (!prefab || !hover) return;
    engine::SceneObject& copy = scene.spawn(*prefab, hover->node());
    slider.reset(&copy.node());
    if (copy.node().childCount() > 0)
        fill.reset(copy.node().child(0)->object().getComponent<engine::Image>());
}

void HoverSlider::place(const engine::Ref<engine::Node>& slider, const engine::Camera* camera,
                        engine::Vec3 world) {
    if (!slider || !camera) return;
    // Only x and y are used, since the rect lies on a screen-space layer.
    const engine::Vec3 screen = camera->worldToScreen(world);
    if (auto* rect = slider->object().getComponent<engine::UiRect>())
        rect->setScreenPosition({screen.x, screen.y});
}

void HoverSlider::show(const engine::Ref<engine::Node>& slider, bool shown) {
    if (slider) slider->object().setActive(shown);
}

void HoverSlider::setFill(const engine::Ref<engine::Image>& fill, float amount) {
    if (fill) fill->fillAmount = amount;
}

} // namespace game
