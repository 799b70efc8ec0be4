// Which stand takes a cash taker's next deposit: the open stand with the least cash (earliest on a tie),
// else the empty stand latest in the list, else any stand at random.
#include "game/economy/MoneyManager.h"

#include "engine/assembly/Scene.h"
#include "game/cash/MoneyStand.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;
using game::MoneyManager;
using game::MoneyStand;

namespace {

struct StandState {
    float cash;
    bool full;
};

struct Floor {
    Scene scene;
    MoneyManager& manager = scene.createObject("Money").addComponent<MoneyManager>();
    std::vector<MoneyStand*> stands;

    explicit Floor(const std::vector<StandState>& states) {
        for (const StandState& s : states) {
            MoneyStand& stand =
                scene.createObject("stand" + std::to_string(stands.size())).addComponent<MoneyStand>();
            stand.CashAmount = s.cash;
            stand.StackMax = s.full;
            stands.push_back(&stand);
            manager.moneyStands.emplace_back(stand);
        }
    }
    int chosen() const {
        const Ref<MoneyStand> stand = manager.GetStand();
        for (size_t i = 0; i < stands.size(); ++i)
            if (stand.get() == stands[i]) return static_cast<int>(i);
        return -1;
    }
};

TEST(MoneyManagerGetStand, PrefersTheLeastFilledOpenStandThenTheLastEmptyOne) {
    constexpr float kLimit = 100000;
    struct Case {
        const char* what;
        std::vector<StandState> stands;
        int expected;
    };
    const std::vector<Case> cases{
        {"all empty: the last", {{0, false}, {0, false}, {0, false}}, 2},
        {"the least open one", {{500, false}, {200, false}}, 1},
        {"a tie: the earlier", {{200, false}, {200, false}}, 0},
        {"open beats empty", {{0, false}, {300, false}, {0, false}}, 1},
        {"a full stand is passed over for an empty one", {{50, true}, {0, false}}, 1},
        {"a full stand is passed over for an open one", {{50, true}, {900, false}}, 1},
        {"at the limit it is not chosen by the rule", {{kLimit, false}, {0, false}}, 1},
        {"all full and falling: the last", {{300, true}, {200, true}, {100, true}}, 2},
        // A full stand is taken only when every stand is full: here the open one wins despite more cash.
        {"not all full: the open stand", {{100, false}, {50, true}}, 0},
    };
    for (const Case& c : cases) {
        Floor floor(c.stands);
        EXPECT_EQ(floor.chosen(), c.expected) << c.what;
    }
}

// Full stands count only while each undercuts the one before, so rising full stands take nothing by the rule.
TEST(MoneyManagerGetStand, WithNothingChosenByTheRuleAnyStandMayTakeIt) {
    for (const std::vector<StandState>& states :
         {std::vector<StandState>{{100000, false}, {250000, true}, {100000, true}},
          std::vector<StandState>{{100, true}, {200, true}, {300, true}}}) {
        Floor floor(states);
        std::set<int> seen;
        for (int i = 0; i < 60; ++i)
            seen.insert(floor.chosen());
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    }
}

TEST(MoneyManagerGetStand, NoStandsMeansNoStand) {
    Floor none({});
    EXPECT_FALSE(none.manager.GetStand().exists());

    Floor gone({{0, false}, {0, false}});
    gone.scene.destroy(gone.stands[1]->object());
    EXPECT_EQ(gone.chosen(), 0); // the destroyed stand is passed over
    gone.scene.destroy(gone.stands[0]->object());
    EXPECT_FALSE(gone.manager.GetStand().exists());
}

TEST(MoneyManagerGetStand, AnEmptyLastStandKeepsTakingDepositsUntilFull) {
    Floor floor({{0, false}, {0, false}, {0, false}});
    EXPECT_EQ(floor.chosen(), 2);
    floor.stands[2]->CashAmount = 40;
    EXPECT_EQ(floor.chosen(), 2);
    floor.stands[2]->StackMax = true;
    EXPECT_EQ(floor.chosen(), 1);
}

} // namespace
