/*
 * Carries bills from a teller counter to a money stand. AddCash takes a customer's bills into
 * moneyStack; DepositToStack then starts DepositRoutine, which walks to the stand, hands the bills
 * over and walks back. Walking and flying bills report their end through callbacks, which the
 * routine turns into waits on one shared flag. IsDepositing stays true until the routine ends, and
 * CounterBehaviour waits on it before it takes another customer.
 */
#include "game/cash/BankClerk.h"

#include "engine/assembly/Scene.h"
#include "game/cash/BankLink.h"
#include "game/cash/MoneyStack.h"
#include "game/cash/MoneyStand.h"
#include "game/frame/AIMovement.h"

#include <memory>

namespace game {

ENGINE_DEFINE_COMPONENT(BankClerk)

void BankClerk::MoveTo(engine::Ref<engine::Node> destination, std::function<void()> ReachedCallback) {
    // Without an agent or a destination nobody walks and ReachedCallback is not called.
    if (!agent || !destination) return;
    agent->GoTo(destination->position(), destination->forward(), std::move(ReachedCallback));
}

void BankClerk::AddCash(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize, float amount,
                        float time, bool addToTotal, std::function<void()> Callback) {
    // Replaces the held amount instead of adding to it, and does so before the bills have landed.
    heldCash = amount;
    // Wrapped so that an empty Callback is allowed.
    auto done = [Callback = std::move(Callback)] {
        if (Callback) Callback();
    };
    if (!moneyStack) {
        // No stack to carry the bills: nothing can fly, so the hand-in is over at once.
        done();
        return;
    }
    startRoutine(
        moneyStack->FillMoney(std::move(moneyObjs), stackSize, amount, time, addToTotal, std::move(done)));
}

void BankClerk::RemoveCash(float moneyAmount) {
    heldCash -= moneyAmount;
}

void BankClerk::ClearCash() {
    heldCash = 0;
}

void BankClerk::DepositToStack(engine::Ref<engine::Node> clerkSeat) {
    // Set before the routine starts, so whoever checks right after this call already sees the
    // deposit under way.
    IsDepositing = true;
    startRoutine(DepositRoutine(std::move(clerkSeat)));
}

void BankClerk::DepositToStack(engine::SceneObject* clerkSeat) {
    DepositToStack(clerkSeat ? engine::Ref<engine::Node>(&clerkSeat->node()) : engine::Ref<engine::Node>());
}

engine::Routine BankClerk::DepositRoutine(engine::Ref<engine::Node> clerkSeat) {
    // Shared with the arrival and landing actions, which may outlive a routine cut short.
    auto reached = std::make_shared<bool>(false);
    auto arrive = [reached] { *reached = true; };
    // GCC 12 destroys a lambda made inside a co_await twice: the wait captures a plain pointer into the
    // shared flag, which this routine keeps alive.
    auto waitReached = [flag = reached.get()] { return engine::until([flag] { return *flag; }); };

    // With no stand on offer the clerk skips the hand-over and goes straight to the seat.
    const engine::Ref<MoneyStand> stand = chosenStand();
    if (stand) {
        MoveTo(stand->Position(), arrive);
        co_await waitReached();

        *reached = false;
        std::vector<engine::Ref<engine::Node>> pieces;
        int carried = 0;
        if (moneyStack) {
            pieces = moneyStack->GetStack();
            carried = moneyStack->StackSize;
        }
        // Tested again because the walk takes many frames.
        if (stand) {
            stand->FillMoney(std::move(pieces), carried, heldCash, 0.5f, arrive);
            co_await waitReached();
        }
    }

    *reached = false;
    MoveTo(clerkSeat, arrive);
    co_await waitReached();

    // The carried stack is reset only once the clerk is back at the seat, and the flag falls last.
    if (moneyStack) moneyStack->ResetStack();
    IsDepositing = false;
}

void BankClerk::reflect(engine::Reflect<BankClerk>& r) {
    r.field("processTime", &BankClerk::processTime)
        .bounded(engine::NumberBounds::positive())
        .field("startLevel", &BankClerk::startLevel)
        .field("purpose", &BankClerk::purpose)
        .field("moneyStack", &BankClerk::moneyStack)
        .field("agent", &BankClerk::agent)
        .field("_animator", &BankClerk::_animator);
    // DepositToStack is overloaded; the cast picks the SceneObject version for scene events.
    r.method("RemoveCash", &BankClerk::RemoveCash)
        .method("ClearCash", &BankClerk::ClearCash)
        .method("DepositToStack",
                static_cast<void (BankClerk::*)(engine::SceneObject*)>(&BankClerk::DepositToStack));
}

} // namespace game
