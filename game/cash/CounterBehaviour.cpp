/*
 * Runs one teller transaction at a time. Clerk and customer may sit down in either order; each
 * arrival calls StartTransaction, which goes ahead only when both are there. TransactionCoroutine
 * then times the visit while StackTransfer moves the bills beside it, and cashTransfered tells the
 * first that the second is done. After that the customer is paid out and sent off, and the counter
 * opens again once the clerk is not depositing.
 */
#include "game/cash/CounterBehaviour.h"

#include "engine/assembly/Scene.h"
#include "game/cash/BankClerk.h"
#include "game/cash/BankLink.h"
#include "game/cash/Customer.h"
#include "game/cash/MoneyStack.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CounterBehaviour)

void CounterBehaviour::Initialize(float upReward) {
    IsAvailable = true;
    IsUnlocked = true;
    upgradeReward = upReward;
}

void CounterBehaviour::SetReward(float reward) {
    upgradeReward = reward;
}

void CounterBehaviour::AssignCustomer(engine::Ref<Customer> customer) {
    seatedCustomer = std::move(customer);
    // Taken from the moment of assignment, while the customer may still be on the way; HasCustomer
    // follows on sitting down.
    IsAvailable = false;
    if (HasClerk) StartTransaction();
}

void CounterBehaviour::AssignClerk(engine::Ref<BankClerk> clerk) {
    assignedClerk = std::move(clerk);
    if (HasCustomer) StartTransaction();
}

void CounterBehaviour::StartTransaction() {
    // A held TransactionRoutine means one is running, so repeated calls start no second one.
    if (!HasClerk || !HasCustomer || TransactionRoutine) return;
    TransactionRoutine = startRoutine(TransactionCoroutine());
}

void CounterBehaviour::OnClerkSeated() {
    HasClerk = true;
    StartTransaction();
}

void CounterBehaviour::OnCustomerSeated() {
    HasCustomer = true;
    StartTransaction();
}

void CounterBehaviour::OnCashOnTable() {
    onTable = true;
}

void CounterBehaviour::ClearCustomer() {
    if (seatedCustomer) {
        // The amount is read and credited before the customer is sent off and the reference
        // dropped.
        creditCoins(seatedCustomer->MoneyAmount());
        seatedCustomer->Exit();
    }
    seatedCustomer.reset();
    // Emptying the handle and the two flags lets StartTransaction work for the next customer; a
    // cashTransfered left true would end that visit's wait too early.
    TransactionRoutine = engine::RoutineHandle{};
    HasCustomer = false;
    cashTransfered = false;
}

void CounterBehaviour::GainReward() {}

engine::Routine CounterBehaviour::TransactionCoroutine() {
    float time = assignedClerk ? assignedClerk->ProcessTime() : 0.0f;
    startRoutine(StackTransfer(time));
    // processTime is a minimum. With 3 seconds, bills that land after 2 still keep the customer
    // for 3; bills that land after 4 make the wait below last until then.
    while (time > 0) {
        co_await engine::endOfFrame();
        time -= deltaTime();
    }
    co_await engine::until([this] { return cashTransfered; });
    ClearCustomer();
    // The cash taker is read afresh each frame: one assigned meanwhile is the one waited on.
    co_await engine::until([this] { return !assignedClerk || !assignedClerk->IsDepositing; });
    IsAvailable = true;
}

engine::Routine CounterBehaviour::StackTransfer(float time) {
    // The transfer needs two OnCashOnTable signals. A leftover one is discarded here, the first is
    // used up and cleared, and the second lets the bills go; without the clearing in between, one
    // signal would pass both waits.
    onTable = false;
    co_await engine::until([this] { return onTable; });
    onTable = false;
    co_await engine::until([this] { return onTable; });

    std::vector<engine::Ref<engine::Node>> pieces;
    int count = 0;
    float amount = 0;
    if (seatedCustomer) {
        amount = seatedCustomer->MoneyAmount();
        if (seatedCustomer->moneyStack) {
            pieces = seatedCustomer->moneyStack->GetStack();
            count = seatedCustomer->moneyStack->StackSize;
        }
    }
    if (!assignedClerk) co_return; // no cash taker to take the bills: the transfer never completes
    // The bills get a third of the process time: 1 second when it is 3. The flag is raised from
    // the callback, after the customer's stack has been reset.
    assignedClerk->AddCash(std::move(pieces), count, amount, time / 3.0f, false, [this] {
        if (seatedCustomer && seatedCustomer->moneyStack) seatedCustomer->moneyStack->ResetStack();
        cashTransfered = true;
    });
}

void CounterBehaviour::onDestroy() {
    OnCounterMaxxedInit = nullptr;
    OnCounterMaxxed = nullptr;
}

void CounterBehaviour::reflect(engine::Reflect<CounterBehaviour>& r) {
    r.field("id", &CounterBehaviour::id)
        .field("startLevel", &CounterBehaviour::startLevel)
        .field("baseReward", &CounterBehaviour::baseReward)
        .field("minReward", &CounterBehaviour::minReward)
        .field("OnTransactionStart", &CounterBehaviour::OnTransactionStart)
        .field("OnTransactionEnd", &CounterBehaviour::OnTransactionEnd);
    // These can be called by name from content; AssignCustomer, AssignClerk and ClearCustomer are
    // not among them.
    r.method("Initialize", &CounterBehaviour::Initialize)
        .method("SetReward", &CounterBehaviour::SetReward)
        .method("StartTransaction", &CounterBehaviour::StartTransaction)
        .method("OnClerkSeated", &CounterBehaviour::OnClerkSeated)
        .method("OnCustomerSeated", &CounterBehaviour::OnCustomerSeated)
        .method("OnCashOnTable", &CounterBehaviour::OnCashOnTable)
        .method("GainReward", &CounterBehaviour::GainReward);
}

} // namespace game
