#include "game/shopfloor/NPCAIClient.h"

#include "game/shopfloor/Counter.h"

namespace game {

ENGINE_DEFINE_COMPONENT(NPCAIClient)

void NPCAIClient::StartFollowing(Counter&, bool) {}
void NPCAIClient::checkIfStandingFirstInPotent() {}
void NPCAIClient::GetPotentPosition() {}
void NPCAIClient::checkifStandindingFirst() {}
void NPCAIClient::UpdateifStanding() {}
void NPCAIClient::CallClerk() {}
void NPCAIClient::MakeDirectExit() {}
void NPCAIClient::GetObject(engine::SceneObject*) {}
void NPCAIClient::GoTo(engine::Vec3, engine::Vec3, std::function<void()>) {}
engine::Routine NPCAIClient::TrackDistance(engine::Vec3, std::function<void()>) { co_return; }
void NPCAIClient::onCreate() {}
void NPCAIClient::onStart() {}
void NPCAIClient::takeItemInHand() {}
void NPCAIClient::leave() {}
void NPCAIClient::walkOut() {}

void NPCAIClient::reflect(engine::Reflect<NPCAIClient>& r) {
    r.field("particle", &NPCAIClient::particle)
        .field("CashPlace", &NPCAIClient::CashPlace)
        .field("minimumCashTake", &NPCAIClient::minimumCashTake)
        .field("StartStandTimer", &NPCAIClient::StartStandTimer)
        .field("timerSp", &NPCAIClient::timerSp)
        .field("rawItem", &NPCAIClient::rawItem)
        .field("brokenSword", &NPCAIClient::brokenSword)
        .field("heightOffset", &NPCAIClient::heightOffset)
        .field("Models", &NPCAIClient::Models)
        .method("checkIfStandingFirstInPotent", &NPCAIClient::checkIfStandingFirstInPotent)
        .method("GetPotentPosition", &NPCAIClient::GetPotentPosition)
        .method("checkifStandindingFirst", &NPCAIClient::checkifStandindingFirst)
        .method("UpdateifStanding", &NPCAIClient::UpdateifStanding)
        .method("CallClerk", &NPCAIClient::CallClerk)
        .method("MakeDirectExit", &NPCAIClient::MakeDirectExit)
        .method("GetObject", &NPCAIClient::GetObject);
}

} // namespace game
