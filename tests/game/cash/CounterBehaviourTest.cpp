// One teller transaction: it waits for both seats and both table raises, lasts at least the cash taker's
// process time, credits the customer's money once and sends the customer off.
#include "game/cash/CounterBehaviour.h"
#include "CashTestScene.h"
#include "game/cash/BankClerk.h"
#include "game/cash/Customer.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace cashtest;
using engine::Vec3;

namespace {

class CounterBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& desk = scene.createObject("Counter");
        counter = &addCreated<game::CounterBehaviour>(scene, desk, [](game::CounterBehaviour&) {});
        clerk = makeClerk("Teller");
        engine::SceneObject& visitor = scene.createObject("Visitor");
        visitor.node().setPosition(Vec3(0, 0, 2));
        bills = &makeStack(scene, "Bills", 4, Vec3(0, 1, 0), &visitor.node());
        customer = &addCreated<game::Customer>(scene, visitor,
                                               [&](game::Customer& c) { c.moneyStack.reset(bills); });
        scene.step(kDt);
        customer->Initialize(game::VisitPurpose::DEPOSIT, 40, 40,
                             [&](game::Customer& c) { exits.push_back(&c); });
        counter->Initialize(0.5f);
    }

    game::BankClerk* makeClerk(const std::string& name) {
        engine::SceneObject& body = scene.createObject(name);
        game::MoneyStack& stack = makeStack(scene, name + "Stack", 4, Vec3(0, 1, -1), &body.node());
        return &addCreated<game::BankClerk>(scene, body,
                                            [&](game::BankClerk& c) { c.moneyStack.reset(&stack); });
    }

    void seatBoth() {
        counter->AssignClerk(engine::Ref<game::BankClerk>(clerk));
        counter->AssignCustomer(engine::Ref<game::Customer>(customer));
        counter->OnClerkSeated();
        counter->OnCustomerSeated();
    }

    void raiseTable() {
        counter->OnCashOnTable();
        scene.step(kDt);
    }

    engine::Scene scene;
    Bank bank{scene, 0};
    game::CounterBehaviour* counter = nullptr;
    game::BankClerk* clerk = nullptr;
    game::MoneyStack* bills = nullptr;
    game::Customer* customer = nullptr;
    std::vector<game::Customer*> exits;
};

TEST_F(CounterBehaviourTest, NothingMovesUntilBothAreSeatedAndTheTableIsRaisedTwice) {
    counter->SetReward(99); // the rewards enter no sum
    counter->AssignClerk(engine::Ref<game::BankClerk>(clerk));
    counter->AssignCustomer(engine::Ref<game::Customer>(customer));
    EXPECT_FALSE(counter->IsAvailable);
    counter->OnClerkSeated();
    EXPECT_FALSE(counter->TransactionRoutine); // the customer has not sat down
    counter->OnCustomerSeated();
    EXPECT_TRUE(counter->TransactionRoutine);
    const engine::RoutineHandle first = counter->TransactionRoutine;
    counter->StartTransaction();
    EXPECT_EQ(counter->TransactionRoutine.generation, first.generation);

    scene.run(4, kDt);
    raiseTable();
    scene.run(4, kDt);
    EXPECT_FLOAT_EQ(bank.balance(), 0);
    EXPECT_EQ(shownCount(bills->money), 4);

    raiseTable();
    ASSERT_TRUE(stepUntil(
        scene, [&] { return counter->IsAvailable; }, 5));
    EXPECT_FLOAT_EQ(bank.balance(), 40);
    EXPECT_EQ(exits, (std::vector<game::Customer*>{customer}));
    EXPECT_EQ(shownCount(bills->money), 0);
    EXPECT_EQ(shownCount(clerk->moneyStack->money), 4);
    EXPECT_FLOAT_EQ(clerk->heldCash, 40);
    // The customer's stack is put back where it was once its bills had flown.
    for (size_t i = 0; i < bills->money.size(); ++i)
        EXPECT_EQ(bills->money[i]->localPosition(), bills->pos[i]);
    scene.run(5, kDt);
    EXPECT_FLOAT_EQ(bank.balance(), 40);
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(CounterBehaviourTest, TheTransactionLastsAtLeastTheProcessTime) {
    struct Case {
        float processTime;
        double creditedAt; // seconds after the second raise
    };
    // The bills fly processTime ÷ 3 each, the fourth leaving 0.15 s after the first; a negative flight
    // time means the cash taker's stack flies at its own flySpeed (1 s).
    for (const Case c : {Case{3, 3.0}, Case{0, 0.15}, Case{-2, 1.15}, Case{1.5, 1.5}}) {
        SCOPED_TRACE(c.processTime);
        clerk->processTime = c.processTime;
        counter->Initialize(0);
        customer->moneyStack->FillAmount(40, 40);
        seatBoth();
        counter->OnCashOnTable();
        scene.step(kDt);
        const double start = scene.time();
        const float before = bank.balance();
        counter->OnCashOnTable();
        ASSERT_TRUE(stepUntil(
            scene, [&] { return bank.balance() > before; }, 5));
        EXPECT_NEAR(scene.time() - start, c.creditedAt, 2 * kDt);
        scene.step(kDt);
    }
}

TEST_F(CounterBehaviourTest, AfterTheCustomerLeavesTheCounterWaitsForTheCurrentCashTakersHandOver) {
    seatBoth();
    clerk->IsDepositing = true; // a hand-over of an earlier customer's cash is under way
    game::BankClerk* second = makeClerk("Second");
    second->IsDepositing = true;
    raiseTable();
    raiseTable();
    ASSERT_TRUE(stepUntil(
        scene, [&] { return bank.balance() > 0; }, 5));
    EXPECT_FALSE(counter->HasCustomer);
    EXPECT_FALSE(counter->cashTransfered);
    EXPECT_FALSE(counter->seatedCustomer.exists());
    EXPECT_FALSE(counter->TransactionRoutine);
    EXPECT_FALSE(counter->IsAvailable);

    counter->AssignClerk(engine::Ref<game::BankClerk>(second));
    clerk->IsDepositing = false;
    scene.run(1, kDt);
    EXPECT_FALSE(counter->IsAvailable); // the one waited on is now the second cash taker
    second->IsDepositing = false;
    scene.step(kDt);
    EXPECT_TRUE(counter->IsAvailable);
    EXPECT_TRUE(counter->HasClerk);
}

} // namespace
