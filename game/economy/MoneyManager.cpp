#include "game/economy/MoneyManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MoneyManager)

void MoneyManager::reflect(engine::Reflect<MoneyManager>& r) {
    r.field("overflowLimit", &MoneyManager::overflowLimit);
}

engine::Ref<MoneyStand> MoneyManager::GetStand() const { return {}; }

} // namespace game
