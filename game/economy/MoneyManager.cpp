/*
 * Picks a stand in one pass over the living ones, tracking the lowest cash and the last empty
 * stand, then settles the choice by order of preference after the loop.
 */
#include "game/economy/MoneyManager.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Random.h"
#include "game/cash/MoneyStand.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MoneyManager)

void MoneyManager::reflect(engine::Reflect<MoneyManager>& r) {
    r.field("moneyStands", &MoneyManager::moneyStands).field("overflowLimit", &MoneyManager::overflowLimit);
}

engine::Ref<MoneyStand> MoneyManager::GetStand() const {
    std::vector<MoneyStand*> stands;
    for (const auto& stand : moneyStands)
        if (stand) stands.push_back(stand.get());
    if (stands.empty()) return {};

    // The comparisons are strict and start at the limit: with 100000, open stands holding 300, 120
    // and 120 give the second, and one at 100000 is passed over.
    float openMinimum = overflowLimit;
    float fullMinimum = overflowLimit;
    MoneyStand* chosenOpen = nullptr;
    MoneyStand* chosenFull = nullptr;
    MoneyStand* lastEmpty = nullptr;
    size_t fullCount = 0;
    for (MoneyStand* stand : stands) {
        const float cash = stand->CashAmount;
        // Handled apart, since a zero would otherwise win the search for the least cash.
        if (cash == 0.0f) {
            lastEmpty = stand;
        } else if (!(cash < openMinimum)) {
            continue;
        } else if (!stand->StackMax) {
            chosenOpen = stand;
            openMinimum = cash;
        } else if (cash < fullMinimum) {
            chosenFull = stand;
            fullMinimum = cash;
            ++fullCount;
        }
    }
    MoneyStand* chosen = fullCount == stands.size() ? chosenFull : chosenOpen;
    if (!chosen) chosen = lastEmpty;
    if (!chosen)
        chosen = stands[static_cast<size_t>(scene().random().range(0, static_cast<int>(stands.size())))];
    return chosen;
}

} // namespace game
