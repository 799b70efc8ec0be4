#include "game/economy/PopUp.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PopUp)

void PopUp::reflect(engine::Reflect<PopUp>& r) {
    r.field("btn", &PopUp::btn)
        .field("pricetxt", &PopUp::pricetxt)
        .field("leveltxt", &PopUp::leveltxt)
        .method("HidePopup", &PopUp::ClosePopup)
        .method("Onclick", &PopUp::Onclick);
}

void PopUp::ShowPopup(engine::Scene& scene, const std::string& level, float cost, std::function<void()> OnSuccess) {
    (void)scene, (void)level, (void)cost, (void)OnSuccess;
}
void PopUp::HidePopup() {}
void PopUp::Onclick() {}
PopUp* PopUp::createShared(engine::Scene& scene) { (void)scene; return nullptr; }
void PopUp::moveToPointer() {}
void PopUp::showPurchase(const std::string& level, float cost, std::function<void()> onSuccess) {
    (void)level, (void)cost, (void)onSuccess;
}

} // namespace game
