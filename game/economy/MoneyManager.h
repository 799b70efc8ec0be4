#pragma once
// MoneyManager: the money stands of the shop floor, and which one takes a cash taker's next deposit: the
// open stand with the least cash (earliest on a tie), else the empty stand latest in the list, else any.
#include "engine/core/Reflect.h"

#include <vector>

namespace game {

class MoneyStand;

class MoneyManager : public engine::Component {
    ENGINE_COMPONENT(MoneyManager)
public:
    std::vector<engine::Ref<MoneyStand>> moneyStands; // list order breaks ties
    float overflowLimit = 100000; // a stand holding this much no longer takes deposits by choice

    // None when no stand is left; destroyed stands are passed over.
    engine::Ref<MoneyStand> GetStand() const;

    static void reflect(engine::Reflect<MoneyManager>& r);
};

} // namespace game
