#include "game/economy/PopUp.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/util/NumberFormat.h"
#include "game/economy/BankManager.h"

namespace game {

namespace {
constexpr const char* kTemplatePath = "Popup/popup";
constexpr const char* kHoverTag = "Hover";
} // namespace

ENGINE_DEFINE_COMPONENT(PopUp)

void PopUp::reflect(engine::Reflect<PopUp>& r) {
    r.field("btn", &PopUp::btn)
        .field("pricetxt", &PopUp::pricetxt)
        .field("leveltxt", &PopUp::leveltxt)
        .method("HidePopup", &PopUp::ClosePopup)
        .method("Onclick", &PopUp::Onclick);
}

void PopUp::ShowPopup(engine::Scene& scene, const std::string& level, float cost,
                      std::function<void()> OnSuccess) {
    PopUp* popup = instance.get();
    if (popup) {
        popup->object().setActive(true);
        popup->moveToPointer();
    } else {
        popup = createShared(scene);
        if (!popup) return;
    }
    popup->showPurchase(level, cost, std::move(OnSuccess));
}

PopUp* PopUp::createShared(engine::Scene& scene) {
    const engine::SceneObject* stored = scene.templateAt(kTemplatePath);
    engine::SceneObject* hover = scene.findWithTag(kHoverTag);
    if (!stored || !hover) return nullptr;
    engine::SceneObject& copy = scene.spawn(*stored, hover->node());
    copy.node().setRotation(engine::identityRotation());
    PopUp* popup = copy.getComponent<PopUp>();
    if (!popup) return nullptr;
    instance.reset(popup);
    popup->moveToPointer();
    // Bound once, at creation: showing the popup again must not make one click pay twice.
    if (popup->btn) {
        popup->btn->onClick.addListener([self = engine::Ref<PopUp>(popup)] {
            if (self) self->Onclick();
        });
    }
    return popup;
}

void PopUp::moveToPointer() {
    if (auto* rect = object().getComponent<engine::UiRect>())
        rect->setScreenPosition(scene().input().pointer());
}

void PopUp::showPurchase(const std::string& level, float cost, std::function<void()> onSuccess) {
    price = cost;
    if (pricetxt) pricetxt->text = engine::NumberFormat::plainFloat(cost);
    if (leveltxt) leveltxt->text = level;
    callback = std::move(onSuccess);
}

void PopUp::HidePopup() {
    if (instance) instance->object().setActive(false);
}

void PopUp::Onclick() {
    if (!BankManager::instance) return;
    // What was bought is recorded inside the payment, so both reach the disk in one save.
    // A copy: the purchase may show the popup again and replace the callback while it runs.
    const std::function<void()> bought = callback;
    BankManager::instance->currency.SubtractCoin(price, bought);
}

} // namespace game
