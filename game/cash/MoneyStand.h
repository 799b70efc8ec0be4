#pragma once
// A cash pile on the shop floor: slots filled one per hand-over in list order, and the point where an
// agent stands to hand cash over. Cash that lands here is credited to the stand and to the coin balance.
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"

#include <functional>
#include <vector>

namespace game {

class MoneyStand : public engine::Component {
    ENGINE_COMPONENT(MoneyStand)
public:
    std::vector<engine::Ref<engine::Node>> stacks; // the slots, in the order they fill
    float flySpeed = 1;
    engine::Ref<engine::Node> interactionPoint;

    // Read by all, written only by the stand.
    float CashAmount = 0;  // only ever grows
    int StackSize = 0;     // slot that the next hand-over fills
    bool StackMax = false; // set once the last slot has been filled; never cleared

    engine::Ref<engine::Node> Position() const { return interactionPoint; }

    // Starts the hand-over as a routine of the stand itself.
    void FillMoney(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize, float amount, float time,
                   std::function<void()> Callback);
    engine::Routine FillMoneyRoutine(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize,
                                     float amount, float time, std::function<void()> Callback);

    static void reflect(engine::Reflect<MoneyStand>& r);
};

} // namespace game
