#pragma once
// The purchase panel: restores which offers were bought, lights its icon while one is affordable, and
// carries the hires that the offers sell (each arrives in a crate the player taps open).
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

namespace game {

class Slot;

class UpdateManager : public engine::Component {
    ENGINE_COMPONENT(UpdateManager)
public:
    std::vector<engine::Ref<engine::SceneObject>> items;
    engine::Vec3 OgScale{1.0f, 1.0f, 1.0f};
    int totalUnlcokedClerks = 0;
    int totalUnlockCashTakers = 0;
    engine::Ref<engine::SceneObject> updateicon;

    void onStart() override;
    void onUpdate() override;

    void SetPurchasefromSlot(int id);
    void InstantiateClerk();
    void InstantiateCashTaker();
    void AddMoreCustomer();

    // True while a shown offer of this panel is affordable.
    bool anyOfferAffordable() const;

    static void reflect(engine::Reflect<UpdateManager>& r);

private:
    void scaleIn();
    void loadHireTotals();
    void restoreBoughtSlots();
    void dropCrate(engine::Vec3 at, const engine::Ref<engine::SceneObject>& hire);
};

} // namespace game
