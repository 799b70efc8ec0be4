// A carried stack: its recorded layout, the share of bills it shows, bills flown into it, its own move.
#include "CashTestScene.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace cashtest;
using engine::Vec3;

namespace {

// Builds stacks of bills in a scene that advances by fixed steps, then checks where the pieces
// lie, which of them are shown and what the bank holds. After building a stack, a test steps the
// scene once before relying on its list and recorded positions. FillMoney and MoveTo then run over
// further steps and report through a callback, which stepUntil waits for. The bill flights use a
// fresh scene and bank per case, since a credit would carry over into the next.
class MoneyStackTest : public ::testing::Test {
protected:
    engine::Scene scene;
    Bank bank{scene, 100};
};

TEST_F(MoneyStackTest, SetUpKeepsAGivenListOrTakesTheChildrenAndRecordsTheLayout) {
    game::MoneyStack& own = makeStack(scene, "Own", 3, Vec3(1, 0, 0));
    engine::SceneObject& picked = scene.createObject("Picked");
    const Pieces children = makePieces(scene, picked.node(), 3);
    game::MoneyStack& chosen = addCreated<game::MoneyStack>(scene, picked, [&](game::MoneyStack& s) {
        // Child 2 comes first and child 1 is left out, so a list taken from the children would
        // differ in both length and order.
        s.money = {children[2], children[0]};
    });
    scene.step(kDt);
    EXPECT_EQ(own.money.size(), 3u);
    EXPECT_EQ(own.money[1]->object().name(), "Own-bill1");
    EXPECT_EQ(chosen.money, (Pieces{children[2], children[0]}));
    ASSERT_EQ(chosen.pos.size(), 2u);
    // Positions are recorded in list order, not child order: entry 0 belongs to child 2, which
    // lies at x = 2.
    EXPECT_EQ(chosen.pos[0], Vec3(2, 0, 0));
    EXPECT_EQ(&own.GetStack(), &own.money);

    // ResetStack puts the node and every piece back, and touches neither visibility nor StackSize.
    own.StackSize = 2;
    own.money[0]->object().setActive(false);
    own.node().setLocalPosition(Vec3(7, 7, 7));
    own.money[1]->setPosition(Vec3(-3, 0, 0));
    own.ResetStack();
    EXPECT_EQ(own.node().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(own.money[1]->localPosition(), Vec3(1, 0, 0));
    EXPECT_FALSE(shown(own.money[0]));
    EXPECT_EQ(own.StackSize, 2);
}

TEST_F(MoneyStackTest, FillAmountShowsTheFlooredShareAndHidesNothing) {
    struct Case {
        float amount, max;
        int count; // pieces shown from the start of a hidden stack of six
    };
    // The share is amount / max × 6, rounded down and held to 0..6: 7 of 10 gives 4.2 and shows 4,
    // 9.99 gives 5.994 and shows 5, 12 gives 7.2 and shows 6. A maximum of zero shows none.
    const Case cases[] = {{7, 10, 4}, {10, 10, 6}, {0, 10, 0}, {9.99f, 10, 5}, {12, 10, 6}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " of " + std::to_string(c.max));
        game::MoneyStack& stack = makeStack(scene, "Stack", 6);
        scene.step(kDt);
        for (auto& p : stack.money)
            p->object().setActive(false);
        stack.FillAmount(c.amount, c.max);
        EXPECT_EQ(stack.StackSize, c.count);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown(stack.money[static_cast<size_t>(i)]), i < c.count) << i;
        // A smaller share leaves shown pieces alone: 1.75 of 10 comes to 1.05 of six pieces, yet
        // the four from the first call stay visible.
        stack.FillAmount(c.amount / 4, c.max);
        EXPECT_EQ(shownCount(stack.money), c.count);
        scene.destroy(stack.object());
    }
}

struct StackFill {
    const char* name;
    int asked, sources, ownPieces;
    // Credit for the whole hand-over, not per bill: 30 raises 100 to 130 however many bills land.
    float amount;
    bool addToTotal;
    float balanceAfter; // from 100
};

TEST(MoneyStackFill, BillsFlownInShowTheStacksOwnPiecesAndCreditOnlyWhenAsked) {
    const StackFill cases[] = {
        {"three bills of 30, kept off the balance", 3, 3, 3, 30, false, 100},
        {"three bills of 30 onto the balance", 3, 3, 3, 30, true, 130},
        {"more asked than the stack holds", 5, 5, 3, 30, true, 130},
        {"more asked than fly in", 5, 2, 4, 30, true, 130},
        {"nothing to fly", 0, 0, 3, 9, true, 109},
    };
    for (const StackFill& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene local;
        Bank localBank(local, 100);
        game::MoneyStack& into = makeStack(local, "Into", c.ownPieces, Vec3(0, 0, 5));
        engine::SceneObject& from = local.createObject("From");
        const Pieces flying = makePieces(local, from.node(), c.sources);
        local.step(kDt);
        for (auto& p : into.money)
            p->object().setActive(false);
        int done = 0;
        into.startRoutine(into.FillMoney(flying, c.asked, c.amount, 0.2f, c.addToTotal, [&] { ++done; }));
        // A landing needs a bill asked for, a bill to fly and a piece to show, so the smallest of
        // the three decides: 5 asked, 2 flying and 4 own pieces make 2 landings.
        const int landed = std::min({c.asked, c.sources, c.ownPieces});
        stepUntil(
            local, [&] { return done > 0; }, 3);
        local.step(kDt);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(into.StackSize, landed);
        EXPECT_FLOAT_EQ(localBank.balance(), c.balanceAfter);
        EXPECT_EQ(shownCount(into.money), landed);
        // Landed bills are hidden and the surplus stays visible: 5 bills into 3 pieces leave 2
        // shown.
        EXPECT_EQ(shownCount(flying), c.sources - landed);
        for (int i = 0; i < landed; ++i)
            EXPECT_LT(glm::distance(flying[static_cast<size_t>(i)]->position(),
                                    into.money[static_cast<size_t>(i)]->position()),
                      1e-4f);
    }
}

TEST_F(MoneyStackTest, MoveToWaitsItsDelayThenTakesFlySpeedOnTheSmoothCurve) {
    struct Case {
        float time;
        float delay;
    };
    // The time argument sets the wait, not the flight: 0.5 waits half a second, and -1 waits 2 s,
    // the same number as flySpeed. The flight takes flySpeed in both cases, so the moves end at
    // 2.5 s and 4 s.
    for (const Case c : {Case{0.5f, 0.5f}, Case{-1, 2}}) {
        SCOPED_TRACE(c.time);
        game::MoneyStack& stack = makeStack(scene, "Mover", 1);
        stack.flySpeed = 2;
        scene.step(kDt);
        const double start = scene.time();
        double doneAt = -1;
        stack.MoveTo(Vec3(0, 0, 10), c.time, [&] { doneAt = scene.time() - start; });
        auto runTo = [&](double t) {
            stepUntil(
                scene, [&] { return scene.time() - start >= t - 1e-6; }, 5);
        };
        runTo(c.delay - 0.02);
        EXPECT_EQ(stack.node().position(), Vec3(0.0f));
        runTo(c.delay + 0.5); // a quarter of the way in time: 3t² − 2t³ = 0.15625
        EXPECT_NEAR(stack.node().position().z, 1.5625f, 0.05f);
        stepUntil(
            scene, [&] { return doneAt >= 0; }, 5);
        EXPECT_NEAR(doneAt, c.delay + 2, kDt + 1e-6);
        EXPECT_LT(glm::distance(stack.node().position(), Vec3(0, 0, 10)), 1e-4f);
        scene.destroy(stack.object());
    }
}

} // namespace
