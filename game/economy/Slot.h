#pragma once
// One offer of the purchase panel: a priced button, coloured and enabled while the balance covers it,
// bought once and then gone for good. What the offer sells (a hire) is bound to OnComplete, which only a
// paid purchase raises: a click while the balance is short changes nothing.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class Slot : public engine::Component {
    ENGINE_COMPONENT(Slot)
public:
    int id = 0;
    engine::SceneEvent OnComplete; // raised once the purchase is paid: the hire the offer sells
    engine::Ref<engine::Button> btn;
    int price = 0;
    engine::Ref<engine::Text> btnPrice;
    engine::Color unlockedColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool updated = false;

    void onEnable() override;

    void checkBtnStatus();
    bool checkUpdate() const;
    // What a click of the slot's button buys.
    void Purchase();

    // "1k" from 1000 up (remainder dropped), the plain number below.
    static std::string PriceLabel(int price);

    static void reflect(engine::Reflect<Slot>& r);

private:
    void findButton();
    void bindPurchaseOnce();

    bool purchaseBound_ = false;
};

} // namespace game
