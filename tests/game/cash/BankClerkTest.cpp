// The cash taker takes bills into its stack and walks them over to the stand that the bank chooses.
#include "game/cash/BankClerk.h"
#include "CashTestScene.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace cashtest;
using engine::Vec3;

namespace {

// Plays a cash taker's work in two halves: AddCash flies a customer's bills into the carried
// stack, then DepositToStack carries them to a stand, credits the bank and ends at the seat. The
// fixture supplies the walker, a stack of three hidden bills, a seat two units behind the start
// and a bank that opens at 50. A test that needs stands registers them before the deposit, then
// steps the scene until IsDepositing clears. The same money is checked in three places: heldCash,
// the stand's CashAmount and the bank's balance.
class BankClerkTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.log().attach(sink);
        engine::SceneObject& body = scene.createObject("Teller");
        game::AIMovement& walker = makeWalker(scene, body, Vec3(0, 0, 0));
        carried = &makeStack(scene, "Carried", 3, Vec3(0, 1, 0), &body.node());
        clerk = &addCreated<game::BankClerk>(scene, body, [&](game::BankClerk& c) {
            c.agent.reset(&walker);
            c.moneyStack.reset(carried);
        });
        seat = &scene.createObject("Seat").node();
        seat->setPosition(Vec3(0, 0, -2));
        seat->setForward(Vec3(0, 0, 1));
        scene.step(kDt);
        // makePieces leaves its bills shown, so they are hidden here to start the cash taker
        // empty-handed; otherwise a count of three shown bills would hold before any cash was
        // taken.
        for (auto& p : carried->money)
            p->object().setActive(false);
    }

    game::MoneyStand& addStand(const std::string& name, Vec3 where) {
        game::MoneyStand& stand = makeStand(scene, name, 2, where);
        bank.stands->moneyStands.emplace_back(&stand);
        return stand;
    }

    // The customer's bills, flown into the carried stack.
    void takeCash(float amount, int bills = 3, float time = 0.3f) {
        // An ASSERT in a helper ends the helper, not the calling test, so a timeout here is
        // recorded as a failure while the test runs on.
        engine::SceneObject& customer = scene.createObject("Customer");
        customer.node().setPosition(Vec3(0, 1, 3));
        const Pieces pieces = makePieces(scene, customer.node(), bills);
        bool done = false;
        clerk->AddCash(pieces, bills, amount, time, false, [&] { done = true; });
        ASSERT_TRUE(stepUntil(
            scene, [&] { return done; }, 3));
        scene.step(kDt);
    }

    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Scene scene;
    // Members are built in the order they are declared, and Bank creates objects in the scene and
    // steps it, so scene must stay above it.
    Bank bank{scene, 50};
    game::BankClerk* clerk = nullptr;
    game::MoneyStack* carried = nullptr;
    engine::Node* seat = nullptr;
};

TEST_F(BankClerkTest, AddCashHoldsTheAmountAtOnceAndReportsTheThirdBillLanding) {
    engine::SceneObject& customer = scene.createObject("Customer");
    const Pieces pieces = makePieces(scene, customer.node(), 3);
    const double start = scene.time();
    double doneAt = -1;
    clerk->AddCash(pieces, 3, 30, 1, false, [&] { doneAt = scene.time() - start; });
    EXPECT_FLOAT_EQ(clerk->heldCash, 30);
    ASSERT_TRUE(stepUntil(
        scene, [&] { return doneAt >= 0; }, 3));
    // Bills leave 0.05 s apart, so the third starts at 0.1 s and lands after its 1 s flight at 1.1
    // s. The balance stays at 50, as taking cash credits nothing yet.
    EXPECT_NEAR(doneAt, 1.1, kDt + 1e-6);
    scene.step(kDt);
    EXPECT_EQ(carried->StackSize, 3);
    EXPECT_EQ(shownCount(carried->money), 3);
    EXPECT_FLOAT_EQ(bank.balance(), 50);
}

TEST_F(BankClerkTest, AHandOverWalksToTheChosenStandCreditsHeldCashAndReturnsToTheSeat) {
    game::MoneyStand& near = addStand("Near", Vec3(4, 0, 0));
    game::MoneyStand& far = addStand("Far", Vec3(-4, 0, 0)); // all empty: the last in the list is chosen
    takeCash(30);
    const Vec3 stackHome = carried->node().localPosition();

    clerk->DepositToStack(engine::Ref<engine::Node>(seat));
    EXPECT_TRUE(clerk->IsDepositing);
    // Neither cash nor a distance can be negative, so -1 means not sampled yet. Each value is
    // caught once, and one that is never caught fails its check below.
    float cashWhenBack = -1;
    float fromPointAtFill = -1;
    ASSERT_TRUE(stepUntil(scene, [&] {
        if (fromPointAtFill < 0 && sink->contains("Called:3"))
            fromPointAtFill = glm::distance(clerk->node().position(), far.Position()->position());
        // Requiring cash on the stand rules out the way there, so the sample falls on the walk
        // back. Had a bill still been in flight, it would read 10 or 20 instead of 30.
        if (far.CashAmount > 0 && cashWhenBack < 0 &&
            glm::distance(clerk->node().position(), seat->position()) < 0.5f)
            cashWhenBack = far.CashAmount;
        return !clerk->IsDepositing;
    }));
    EXPECT_GE(fromPointAtFill, 0.0f);
    EXPECT_LT(fromPointAtFill, 0.5f);    // the bills leave once the cash taker stands at the stand
    EXPECT_FLOAT_EQ(cashWhenBack, 30);   // every bill landed before the walk back ended
    EXPECT_FLOAT_EQ(far.CashAmount, 30); // 10 + 10 + 10
    EXPECT_FLOAT_EQ(near.CashAmount, 0);
    EXPECT_FLOAT_EQ(bank.balance(), 80);
    EXPECT_EQ(far.StackSize, 1);
    EXPECT_TRUE(shown(far.stacks[0]));
    EXPECT_TRUE(sink->contains("Called:3"));
    EXPECT_FALSE(sink->contains("Add Coin"));
    EXPECT_LT(glm::distance(clerk->node().position(), seat->position()), 0.5f);
    EXPECT_NEAR(glm::distance(clerk->node().forward(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
    // The carried stack is put back where it was; its bills stay hidden and it still counts three.
    EXPECT_EQ(carried->node().localPosition(), stackHome);
    for (size_t i = 0; i < carried->money.size(); ++i)
        EXPECT_EQ(carried->money[i]->localPosition(), carried->pos[i]);
    EXPECT_EQ(shownCount(carried->money), 0);
    EXPECT_EQ(carried->StackSize, 3);
    EXPECT_FLOAT_EQ(clerk->heldCash, 30);

    // A second hand-over without new cash credits the same held cash again, to the stand chosen now.
    clerk->DepositToStack(engine::Ref<engine::Node>(seat));
    ASSERT_TRUE(stepUntil(scene, [&] { return !clerk->IsDepositing; }));
    // The sum is checked because either stand may be chosen this time: 30 + 30 = 60 on the stands,
    // and 80 + 30 = 110 in the bank.
    EXPECT_FLOAT_EQ(far.CashAmount + near.CashAmount, 60);
    EXPECT_FLOAT_EQ(bank.balance(), 110);
}

TEST_F(BankClerkTest, AHandOverOfNoBillsStillEndsAndCreditsTheHeldCash) {
    game::MoneyStand& stand = addStand("Stand", Vec3(3, 0, 0));
    // With no bills there is no landing to carry the money, yet the full 12 must arrive: 50 + 12 =
    // 62. The callback may be null here.
    clerk->AddCash({}, 0, 12, 0.3f, false, nullptr);
    EXPECT_EQ(carried->StackSize, 0);
    clerk->DepositToStack(engine::Ref<engine::Node>(seat));
    ASSERT_TRUE(stepUntil(scene, [&] { return !clerk->IsDepositing; }));
    EXPECT_FLOAT_EQ(stand.CashAmount, 12);
    EXPECT_FLOAT_EQ(bank.balance(), 62);
    EXPECT_EQ(stand.StackSize, 1);
}

TEST_F(BankClerkTest, WithoutAStandTheCashTakerWalksBackAndKeepsItsCash) {
    takeCash(30);
    clerk->DepositToStack(engine::Ref<engine::Node>(seat));
    ASSERT_TRUE(stepUntil(scene, [&] { return !clerk->IsDepositing; }));
    EXPECT_LT(glm::distance(clerk->node().position(), seat->position()), 0.5f);
    EXPECT_FLOAT_EQ(bank.balance(), 50);
    EXPECT_FLOAT_EQ(clerk->heldCash, 30);
}

TEST_F(BankClerkTest, AWalkerWithoutAnAgentStaysHandingOver) {
    addStand("Stand", Vec3(3, 0, 0));
    clerk->agent->_agent.reset();
    clerk->DepositToStack(engine::Ref<engine::Node>(seat));
    // A fixed run is used because the flag is expected to stay set; waiting for it to clear would
    // just time out.
    scene.run(5, kDt);
    EXPECT_TRUE(clerk->IsDepositing);
    EXPECT_TRUE(sink->contains("Agent Not Found"));
}

} // namespace
