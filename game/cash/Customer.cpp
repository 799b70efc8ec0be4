/*
 * Carries one customer through a visit: Initialize sets the purpose, the cash and what happens at
 * the end, MoveTo passes walks to the agent, and Exit calls the stored handlers with this
 * customer. Handlers add up over Initialize calls until Clear empties the list, so a reused
 * customer must be cleared between trips.
 */
#include "game/cash/Customer.h"

#include "game/cash/MoneyStack.h"
#include "game/frame/AIMovement.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Customer)

void Customer::Initialize(VisitPurpose visitPurpose, float money, float max, ExitHandler OnExitHandler) {
    purpose = visitPurpose;
    moneyAmount = money;
    if (OnExitHandler) ExitAction.push_back(std::move(OnExitHandler));
    if (visitPurpose == VisitPurpose::DEPOSIT && moneyStack) moneyStack->FillAmount(money, max);
}

void Customer::MoveTo(engine::Ref<engine::Node> destination, std::function<void()> ReachedCallback) {
    // An empty destination ends the call without running ReachedCallback; the overload below does
    // the same when there is no agent.
    if (!destination) return;
    MoveTo(destination->position(), destination->forward(), std::move(ReachedCallback));
}

void Customer::MoveTo(engine::Vec3 destination, engine::Vec3 forward, std::function<void()> ReachedCallback) {
    if (agent) agent->GoTo(destination, forward, std::move(ReachedCallback));
}

void Customer::Exit() {
    // A handler may change the list (a new trip adds its own), so this trip's handlers are taken first.
    const std::vector<ExitHandler> handlers = ExitAction;
    for (const auto& handler : handlers)
        handler(*this);
}

void Customer::Clear() {
    ExitAction.clear();
}

void Customer::onDestroy() {
    // Releases whatever the handlers captured.
    Clear();
}

void Customer::reflect(engine::Reflect<Customer>& r) {
    r.field("purpose", &Customer::purpose)
        .field("moneyAmount", &Customer::moneyAmount)
        .field("agent", &Customer::agent)
        .field("_animator", &Customer::_animator)
        .field("moneyStack", &Customer::moneyStack);
    r.method("Exit", &Customer::Exit).method("Clear", &Customer::Clear);
}

} // namespace game
