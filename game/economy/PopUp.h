#pragma once
// The one confirmation popup: shows a price and a level, and charges the price when confirmed.
// Made from the stored template "Popup/popup" the first time it is needed, then only shown and hidden.
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace game {

class PopUp : public engine::Component {
    ENGINE_COMPONENT(PopUp)
public:
    static inline engine::Ref<PopUp> instance;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> pricetxt;
    engine::Ref<engine::Text> leveltxt;
    float price = 0.0f;
    std::function<void()> callback;

    // The scene is where the popup is made on first use.
    static void ShowPopup(engine::Scene& scene, const std::string& level, float price,
                          std::function<void()> OnSuccess);
    static void HidePopup();
    // HidePopup for a button of the popup to bind.
    void ClosePopup() { HidePopup(); }
    void Onclick();

    static void reflect(engine::Reflect<PopUp>& r);

private:
    static PopUp* createShared(engine::Scene& scene);
    void moveToPointer();
    void showPurchase(const std::string& level, float cost, std::function<void()> onSuccess);
};

} // namespace game
