#pragma once
// GameManager: the one scene-wide controller. It starts the publisher SDK, brings back the staff hired in
// earlier runs (one every 0.5 s), marks the purchase slots already bought, shows the upgrade icon while an
// unbought slot is affordable, and keeps the customer count, the item alternation and the pointer test that
// other components ask for.
#include "engine/core/Reflect.h"

#include <vector>

namespace game {

class Slot;

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    engine::Ref<engine::SceneObject> Clerk;  // template of a clerk
    engine::Ref<engine::SceneObject> Helper; // template of a cash taker
    engine::Ref<engine::SceneObject> crate;  // template a new hire or counter comes out of
    static inline engine::Ref<GameManager> instance;
    std::vector<engine::Ref<Slot>> slots; // list position is the slot's id and its "p_id" key
    engine::Ref<engine::SceneObject> UpdateIcon;
    int UILayer = 0;
    static constexpr int kFirstCustomerCount = 1;
    int CustCount = kFirstCustomerCount; // in-memory count and the stored count's default
    int instantiatedBrokenSword = 0;
    int instantiatedRawitem = 0;

    void onCreate() override;
    void onStart() override;

    // Customers each open counter keeps: read from the store on every call, held to what the offers could
    // have brought (mostCustomers). Writing does not flush.
    int CustomerCount() const;
    void setCustomerCount(int value);

    // May a new customer bring this kind of item? 0: raw metal, anything else: a broken sword. Each kind
    // yields true, true, false, true, true, false, ... on its own.
    bool canISpawn(int id);

    bool IsPointerOverUIElement() const;
    // Every UI element under the pointer, topmost first.
    static std::vector<engine::SceneObject*> GetEventSystemRaycastResults(const engine::Scene& scene);
    bool IsPointerOverUIElement(const std::vector<engine::SceneObject*>& eventSystemRaycastResults) const;

    void InstantiateClerk();
    void checkUpdate();
    engine::Routine SpawnUpgradedClerks(int val);
    engine::Routine SpawnUpgradedHelpers(int val);
    void OnBrannockReady();

    static void reflect(engine::Reflect<GameManager>& r);

private:
    void markBoughtSlots();
    int mostHires() const;
    int mostCustomers() const;
    engine::Routine spawnRow(engine::Ref<engine::SceneObject> GameManager::*which, int count, float z);
};

} // namespace game
