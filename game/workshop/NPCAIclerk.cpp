#include "game/workshop/NPCAIclerk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(NPCAIclerk)

void NPCAIclerk::ClientCalling(Counter& from, float wait) {
    (void)from;
    (void)wait;
}
void NPCAIclerk::GiveCastedSword(engine::SceneObject& obj, bool repaired) {
    (void)obj;
    (void)repaired;
}
bool NPCAIclerk::CheckifIHaveItems() const { return SwordInHand.exists(); }
void NPCAIclerk::DropItems() {}
void NPCAIclerk::GoMakeSword() {}
void NPCAIclerk::GoFixSword() {}
void NPCAIclerk::GoTo(engine::Vec3 destination, engine::Vec3 lookDir, std::function<void()> OnReachedCallback) {
    (void)destination;
    (void)lookDir;
    (void)OnReachedCallback;
}
bool NPCAIclerk::IsAgentStandingwhereItShould() const { return false; }
std::shared_ptr<Job> NPCAIclerk::GetCurrentJo() const { return currentJob; }
void NPCAIclerk::checkForJob() {}
void NPCAIclerk::UpdateifStanding() {}
void NPCAIclerk::UpdateStatus() {}
void NPCAIclerk::MakeSword() {}
void NPCAIclerk::FixSword() {}
engine::Routine NPCAIclerk::waitShow(float total) {
    (void)total;
    co_return;
}
engine::Routine NPCAIclerk::TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback) {
    (void)lookDir;
    (void)OnReachedCallback;
    co_return;
}
void NPCAIclerk::onCreate() {}
void NPCAIclerk::onStart() {}
void NPCAIclerk::onUpdate() {}
void NPCAIclerk::onDestroy() {}
void NPCAIclerk::pickUpItem(float wait) { (void)wait; }
void NPCAIclerk::releaseEmptyHandedCustomer() {}
void NPCAIclerk::handOverSword() {}
void NPCAIclerk::endJob() {}
void NPCAIclerk::placeSlider(engine::Vec3 offset) { (void)offset; }
void NPCAIclerk::handJobBack() {}

void NPCAIclerk::reflect(engine::Reflect<NPCAIclerk>& r) {
    r.field("particle", &NPCAIclerk::particle)
        .field("CashPlace", &NPCAIclerk::CashPlace)
        .field("minimumCashTake", &NPCAIclerk::minimumCashTake)
        .field("StartStandTimer", &NPCAIclerk::StartStandTimer)
        .field("SliderPrefab", &NPCAIclerk::SliderPrefab)
        .field("mySlider", &NPCAIclerk::mySlider)
        .field("sliderImg", &NPCAIclerk::sliderImg)
        .method("checkForJob", &NPCAIclerk::checkForJob)
        .method("UpdateifStanding", &NPCAIclerk::UpdateifStanding)
        .method("UpdateStatus", &NPCAIclerk::UpdateStatus)
        .method("DropItems", &NPCAIclerk::DropItems)
        .method("GoMakeSword", &NPCAIclerk::GoMakeSword)
        .method("GoFixSword", &NPCAIclerk::GoFixSword)
        .method("MakeSword", &NPCAIclerk::MakeSword)
        .method("FixSword", &NPCAIclerk::FixSword)
        .method("CheckifIHaveItems", &NPCAIclerk::CheckifIHaveItems)
        .method("IsAgentStandingwhereItShould", &NPCAIclerk::IsAgentStandingwhereItShould);
}

} // namespace game
