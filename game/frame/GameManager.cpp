#include "game/frame/GameManager.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/util/PublisherSdk.h"
#include "game/economy/Slot.h"
#include "game/economy/UpdateManager.h"
#include "game/frame/PrefKeys.h"
#include "game/shopfloor/CounterManager.h"

#include <algorithm>

namespace game {

namespace {

// Only these two operations raise the stored customer count: the panel's hire and the counter manager's
// own, which the hire calls.
bool addsCustomer(const engine::SceneAction& action) {
    const engine::Component* target = action.targetComponent.get();
    if (!target || !action.bound) return false;
    const engine::TypeInfo& type = target->typeInfo();
    return (&type == &engine::typeInfoOf<UpdateManager>() && action.method == "AddMoreCustomer") ||
           (&type == &engine::typeInfoOf<CounterManager>() && action.method == "SpawnOneCustomerMore");
}

} // namespace

ENGINE_DEFINE_COMPONENT(GameManager)

void GameManager::reflect(engine::Reflect<GameManager>& r) {
    r.field("Clerk", &GameManager::Clerk)
        .field("Helper", &GameManager::Helper)
        .field("crate", &GameManager::crate)
        .field("slots", &GameManager::slots)
        .field("UpdateIcon", &GameManager::UpdateIcon)
        .method("checkUpdate", &GameManager::checkUpdate)
        .method("InstantiateClerk", &GameManager::InstantiateClerk)
        .method("OnBrannockReady", &GameManager::OnBrannockReady);
}

void GameManager::onCreate() {
    instance.reset(this);
    engine::PublisherSdk& sdk = scene().sdk().interfaceObject();
    sdk.setReadyListener([self = engine::Ref<GameManager>(this)] {
        if (self) self->OnBrannockReady();
    });
    sdk.initialize();
}

void GameManager::onStart() {
    // Both totals are read before anything is spawned, and held to what the offers could have hired.
    const int cashTakers = std::min(PrefKeys::readUnlockedCashTakers(scene().store()), mostHires());
    const int clerks = std::min(PrefKeys::readUnlockedClerks(scene().store()), mostHires());
    if (cashTakers >= 1) startRoutine(SpawnUpgradedHelpers(cashTakers));
    if (clerks >= 1) startRoutine(SpawnUpgradedClerks(clerks));
    invokeRepeating("checkUpdate", 1.0f, 0.5f);
    markBoughtSlots();
    UILayer = scene().layerNamed("UI");
}

void GameManager::markBoughtSlots() {
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot* slot = slots[i].get();
        if (!slot) continue;
        const int index = static_cast<int>(i);
        slot->id = index;
        if (PrefKeys::isSlotBought(scene().store(), index)) slot->updated = true;
    }
}

int GameManager::CustomerCount() const {
    return std::min(PrefKeys::readCustomerCount(scene().store(), CustCount), mostCustomers());
}

// The count starts at one and only a bought offer raises it, by one for each more-customers hire it runs;
// each offer is bought once.
int GameManager::mostCustomers() const {
    int most = kFirstCustomerCount;
    for (const auto& slot : slots)
        if (slot)
            for (const engine::SceneAction& action : slot->OnComplete.actions())
                if (addsCustomer(action)) ++most;
    return most;
}

// Each purchase slot is bought once and hires one clerk or cash taker at most.
int GameManager::mostHires() const {
    return static_cast<int>(slots.size());
}

void GameManager::setCustomerCount(int value) {
    CustCount = value;
    PrefKeys::writeCustomerCount(scene().store(), value);
}

bool GameManager::canISpawn(int id) {
    int& counter = id == 0 ? instantiatedRawitem : instantiatedBrokenSword;
    if (counter > 1) {
        counter = 0;
        return false;
    }
    ++counter;
    return true;
}

std::vector<engine::SceneObject*> GameManager::GetEventSystemRaycastResults(const engine::Scene& scene) {
    return scene.ui().hitTest(scene.input().pointer());
}

bool GameManager::IsPointerOverUIElement() const {
    return IsPointerOverUIElement(GetEventSystemRaycastResults(scene()));
}

bool GameManager::IsPointerOverUIElement(
    const std::vector<engine::SceneObject*>& eventSystemRaycastResults) const {
    for (const engine::SceneObject* hit : eventSystemRaycastResults)
        if (hit && hit->layer() == UILayer) return true;
    return false;
}

void GameManager::InstantiateClerk() {
    if (Clerk) scene().spawn(*Clerk);
}

void GameManager::checkUpdate() {
    bool affordable = false;
    for (const auto& slot : slots) {
        if (slot && slot->checkUpdate() && !slot->updated) {
            affordable = true;
            break;
        }
    }
    if (UpdateIcon) UpdateIcon->setActive(affordable);
}

engine::Routine GameManager::SpawnUpgradedClerks(int val) {
    return spawnRow(&GameManager::Clerk, val, 0.0f);
}

engine::Routine GameManager::SpawnUpgradedHelpers(int val) {
    return spawnRow(&GameManager::Helper, val, -2.0f);
}

// Hired staff come back one every half second, in a row 0.5 apart along x.
engine::Routine GameManager::spawnRow(engine::Ref<engine::SceneObject> GameManager::*which, int count,
                                      float z) {
    co_await engine::nextFrame();
    for (int i = 0; i < count; ++i) {
        // The shared manager's template: whichever manager was created last owns the templates in play.
        if (instance && (instance.get()->*which).exists())
            scene().spawn(*(instance.get()->*which), engine::Vec3(0.5f * static_cast<float>(i), 0.0f, z),
                          engine::identityRotation());
        co_await engine::seconds(0.5);
    }
}

void GameManager::OnBrannockReady() {}

} // namespace game
