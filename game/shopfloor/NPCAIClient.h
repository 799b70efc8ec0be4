#pragma once
// NPCAIClient: one shop customer. It brings raw metal or a broken sword (or first fetches a potion from the
// shelf), lines up at its counter, calls a clerk when it stands first in line, pays for what it is handed
// and walks back out, asking its counter for the next customer as it goes.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgent.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class Counter;
struct TablePos;

class NPCAIClient : public engine::Component {
    ENGINE_COMPONENT(NPCAIClient)
public:
    engine::Ref<engine::SceneObject> cashinHand; // the item carried, or the potion once taken
    engine::Ref<engine::SceneObject> particle;   // template of the effect shown when paying
    engine::Ref<engine::NavAgent> agent;
    engine::Vec3 OgScale{1.0f};
    engine::Ref<engine::SceneObject> CashPlace; // the hand: carried things hang under it
    std::shared_ptr<TablePos> CurrentTablePos;  // unused by the customer
    int minimumCashTake = 5;
    float StartStandTimer = 5;
    float currentTimer = 0;
    engine::Ref<engine::SceneObject> timerSp;
    engine::Ref<engine::Node> lookAtCam;
    engine::Vec3 initialPosition{0.0f};
    engine::Ref<Counter> currentCounter;
    engine::Vec3 SpawnPos{0.0f};                  // where it stood on its first frame; it leaves from there
    engine::Ref<engine::SceneObject> rawItem;     // template
    engine::Ref<engine::SceneObject> brokenSword; // template
    engine::Vec3 heightOffset{0.0f};              // the node may sit above the ground point its agent steers
    std::vector<engine::Ref<engine::SceneObject>> Models;
    bool willTakePotent = false;
    bool standing = false;
    engine::RoutineHandle co;          // the arrival watch of the latest GoTo
    mutable size_t lastQueuePlace = 0; // where its counter last found it in line: where to look first

    void StartFollowing(Counter& c, bool _willTakePotent);
    void checkIfStandingFirstInPotent();
    void GetPotentPosition();
    void checkifStandindingFirst();
    void UpdateifStanding();
    void CallClerk();
    void MakeDirectExit();
    void GetObject(engine::SceneObject* go);
    void GoTo(engine::Vec3 destination, engine::Vec3 lookDir, std::function<void()> OnReachedCallback);
    engine::Routine TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback);

    void onCreate() override;
    void onStart() override;
    static void reflect(engine::Reflect<NPCAIClient>& r);

private:
    void takeItemInHand(bool brokenAllowed);
    void leave();
    void walkOut();
};

} // namespace game
