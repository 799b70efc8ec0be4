#include "game/shopfloor/PotentManager.h"

#include "game/shopfloor/NPCAIClient.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PotentManager)

void PotentManager::RegisterIntoQueue(NPCAIClient&) {}
engine::Vec3 PotentManager::getStandingPosition(const NPCAIClient&) const { return engine::Vec3{0.0f}; }
bool PotentManager::isFirst(const NPCAIClient&) const { return false; }
engine::Ref<engine::SceneObject> PotentManager::GetPotent(NPCAIClient&) { return {}; }
void PotentManager::Refill() {}
void PotentManager::onCreate() { instance.reset(this); }
void PotentManager::onStart() {}
int PotentManager::indexOf(const NPCAIClient&) const { return -1; }

void PotentManager::reflect(engine::Reflect<PotentManager>& r) {
    r.field("Potent", &PotentManager::Potent)
        .field("position", &PotentManager::position)
        .field("standingPos", &PotentManager::standingPos)
        .field("distanc_Queue", &PotentManager::distanc_Queue)
        .method("Refill", &PotentManager::Refill);
}

} // namespace game
