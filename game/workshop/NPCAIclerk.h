#pragma once
// NPCAIclerk: a workshop clerk. Idle, it asks for a job once a second; with one it walks to the job's
// counter, waits beside the customer while its slider drains, takes the customer's item (or releases a
// customer who brought none), claims the first free station of the right kind, carries the item there,
// waits for the finished sword and brings it back to the counter. Its phase is the combination of
// `currentJob`, `RawItemInHand`, `CalledToMakeSword` and `SwordInHand`; every wait is a timed call, a
// routine or a delayed call.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/workshop/TablePos.h"

#include <functional>
#include <memory>
#include <optional>

namespace game {

class Counter;
class Job;

class NPCAIclerk : public engine::Component {
    ENGINE_COMPONENT(NPCAIclerk)
public:
    engine::Ref<engine::SceneObject> SwordInHand;   // the finished sword on its way back to the counter
    engine::Ref<engine::SceneObject> RawItemInHand; // the job's item on its way to a station
    engine::Ref<engine::SceneObject> particle;
    engine::Ref<engine::NavAgent> agent;
    engine::Vec3 OgScale{1.0f};
    engine::Ref<engine::SceneObject> CashPlace; // the hands: carried items are its children
    std::optional<TablePos> CurrentTablePos;
    int minimumCashTake = 5;
    float StartStandTimer = 1; // the wait at the counter, and the divisor of the slider ratio
    float currentTimer = 0;
    engine::Ref<Counter> currentCounter;
    engine::Ref<engine::SceneObject> SliderPrefab;
    engine::Ref<engine::Node> mySlider;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Image> sliderImg;
    std::shared_ptr<Job> currentJob; // none while idle: the counter manager hands jobs only to idle clerks
    bool standing = false;
    bool fixSword = false;          // the item is a broken sword, bound for an anvil
    bool CalledToMakeSword = false; // a station is claimed for the item; no second claim

    void ClientCalling(Counter& from, float wait);
    void GiveCastedSword(engine::SceneObject& obj, bool repaired);
    bool CheckifIHaveItems() const;
    void DropItems();
    void GoMakeSword();
    void GoFixSword();
    // The station and delivery walks: arrival counts the height too, unlike the walk to pick an item up.
    void GoTo(engine::Vec3 destination, engine::Vec3 lookDir, std::function<void()> OnReachedCallback);
    bool IsAgentStandingwhereItShould() const;
    std::shared_ptr<Job> GetCurrentJo() const;

    // Run as timed calls by these names.
    void checkForJob();
    void UpdateifStanding();
    void UpdateStatus();
    // Arrival at a station.
    void MakeSword();
    void FixSword();
    engine::Routine waitShow(float total);
    engine::Routine TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback);
    static bool arrived(const void* clerk); // what TrackDistance waits for, asked without resuming it

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    static void reflect(engine::Reflect<NPCAIclerk>& r);

private:
    void pickUpItem();
    void releaseEmptyHandedCustomer();
    void handOverSword();
    void endJob();
    void placeSlider(engine::Vec3 offset);
    void handJobBack();
};

} // namespace game
