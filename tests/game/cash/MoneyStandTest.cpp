// Hand-overs onto a floor stand: the amount is credited exactly once in all, slots fill in a cycle.
#include "CashTestScene.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace cashtest;
using engine::Vec3;

namespace {

// Flies bills from a carrier onto a stand and follows the money through the stand's CashAmount,
// the bank balance and the callback. A hand-over is split over its landings, as 10 over four
// pieces makes 2.5 each; CashAmount keeps the exact sum while the balance is rounded after each
// landing and ends at 8. When the hand-over ends, StackSize moves on to the slot that the
// following one aims at. Flights need scene steps, so the tests step until the callback has run.
class MoneyStandTest : public ::testing::Test {
protected:
    void SetUp() override { scene.log().attach(sink); }

    Pieces carried(int count) {
        engine::SceneObject& holder = scene.createObject("Carrier" + std::to_string(carriers++));
        holder.node().setPosition(Vec3(-5, 0, 0));
        return makePieces(scene, holder.node(), count);
    }

    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Scene scene;
    Bank bank{scene};
    int carriers = 0;
};

struct HandOver {
    const char* name;
    int pieces;   // asked to fly
    int existing; // pieces in the source list
    float amount;
    float balance; // after the per-landing rounding of the balance
    bool slotShown;
};

TEST(MoneyStandHandOver, CreditsItsAmountExactlyOnceAndAdvancesTheStand) {
    const HandOver cases[] = {
        {"four pieces of 10", 4, 4, 10, 8, true}, // 2.5 four times: the balance rounds to even after each
        {"one piece", 1, 1, 10, 10, false},       // the last landing shows no slot
        {"three bills of 30", 3, 3, 30, 30, true},
        {"no pieces", 0, 0, 7, 7, false},
        {"more pieces than exist", 6, 4, 12, 12, true},
    };
    for (const HandOver& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene local;
        auto log = std::make_shared<engine::MemoryLogSink>();
        local.log().attach(log);
        Bank localBank(local);
        // Three slots leave room after one hand-over, so StackSize reaches 1 without the wrap that
        // sets StackMax.
        game::MoneyStand& stand = makeStand(local, "Stand", 3, Vec3(5, 0, 0));
        engine::SceneObject& holder = local.createObject("Carrier");
        const Pieces pieces = makePieces(local, holder.node(), c.existing);
        int done = 0;
        float creditedWhenDone = -1;
        stand.FillMoney(pieces, c.pieces, c.amount, 0.5f, [&] {
            ++done;
            // Read inside the callback, so the full amount has to be credited before the caller is
            // told.
            creditedWhenDone = stand.CashAmount;
        });
        // The message carries the number asked for, so the last case reports 6 although four
        // pieces exist.
        EXPECT_TRUE(log->contains("Called:" + std::to_string(c.pieces)));
        stepUntil(
            local, [&] { return done > 0; }, 3);
        // A further second gives a late landing time to add cash or call back again, which the
        // exact checks below would show.
        local.run(1.0, kDt);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(creditedWhenDone, c.amount);
        EXPECT_FLOAT_EQ(stand.CashAmount, c.amount);
        EXPECT_FLOAT_EQ(localBank.balance(), c.balance);
        EXPECT_EQ(stand.StackSize, 1);
        EXPECT_FALSE(stand.StackMax);
        // Landings before the last one show the slot: three pieces show it, while a single piece
        // is also the last and leaves it hidden.
        EXPECT_EQ(shown(stand.stacks[0]), c.slotShown);
        EXPECT_FALSE(shown(stand.stacks[1]));
        EXPECT_EQ(shownCount(pieces), 0);
    }
}

TEST_F(MoneyStandTest, AZeroPieceHandOverEndsAtOnce) {
    game::MoneyStand& stand = makeStand(scene, "Stand", 2, Vec3(5, 0, 0));
    int done = 0;
    stand.FillMoney({}, 0, 4, 0.5f, [&] { ++done; });
    // No scene step comes between the call and the checks, so FillMoney itself credits, advances
    // the stand and calls back.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(stand.CashAmount, 4);
    EXPECT_EQ(stand.StackSize, 1);
    EXPECT_FLOAT_EQ(bank.balance(), 4);
}

TEST_F(MoneyStandTest, SlotsFillInTurnAndTheLastWrapsToTheFirstForGood) {
    game::MoneyStand& stand = makeStand(scene, "Stand", 2, Vec3(5, 0, 0));
    struct Step {
        int slotAimedAt;
        int sizeAfter;
        bool maxAfter;
    };
    // With two slots StackSize goes 0, 1, 0, 1, 0, naming the slot for the next hand-over.
    // StackMax turns true at the first wrap and stays so while the slots are reused.
    const Step steps[] = {{0, 1, false}, {1, 0, true}, {0, 1, true}, {1, 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.slotAimedAt);
        const Pieces pieces = carried(2);
        bool done = false;
        stand.FillMoney(pieces, 2, 2, 0.5f, [&] { done = true; });
        ASSERT_TRUE(stepUntil(
            scene, [&] { return done; }, 2));
        scene.step(kDt);
        const Vec3 slot = stand.stacks[static_cast<size_t>(s.slotAimedAt)]->position();
        for (const auto& p : pieces)
            EXPECT_LT(glm::distance(p->position(), slot), 1e-4f);
        EXPECT_TRUE(shown(stand.stacks[static_cast<size_t>(s.slotAimedAt)]));
        EXPECT_EQ(stand.StackSize, s.sizeAfter);
        EXPECT_EQ(stand.StackMax, s.maxAfter);
    }
    EXPECT_FLOAT_EQ(stand.CashAmount, 8);
}

TEST_F(MoneyStandTest, ANegativeTimeFliesForFlySpeedOnTheEaseInCurveOneAfterAnother) {
    game::MoneyStand& stand = makeStand(scene, "Stand", 2, Vec3(5, 0, 0));
    stand.flySpeed = 1;
    const Pieces pieces = carried(4);
    const Vec3 from = pieces[0]->position();
    const Vec3 slot = stand.stacks[0]->position();
    const double start = scene.time();
    double doneAt = -1;
    stand.FillMoney(pieces, 4, 10, -1, [&] { doneAt = scene.time() - start; });

    auto runTo = [&](double t) {
        // The slack keeps rounding in the summed step times from costing one step more.
        stepUntil(
            scene, [&] { return scene.time() - start >= t - 1e-6; }, 2);
    };
    runTo(0.5);
    // Halfway through its flight the first piece has come 2t² − t³ = 0.375 of the way.
    EXPECT_NEAR(glm::distance(pieces[0]->position(), from) / glm::distance(slot, from), 0.375f, 0.02f);
    runTo(0.98);
    EXPECT_TRUE(shown(pieces[0]));
    // The first piece lands at 1 s and is hidden there; the second left 0.05 s later and is in the
    // air until 1.05 s.
    runTo(1.02);
    EXPECT_FALSE(shown(pieces[0]));
    EXPECT_TRUE(shown(pieces[1]));
    ASSERT_TRUE(stepUntil(
        scene, [&] { return doneAt >= 0; }, 1));
    // The last piece leaves (4 − 1) × 0.05 s after the first and flies as long.
    EXPECT_NEAR(doneAt, 1.15, kDt + 1e-6);
}

} // namespace
