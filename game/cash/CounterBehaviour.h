#pragma once
// The transaction side of a counter: its state flags, the customer seated at it, the cash taker working
// it, and one teller transaction at a time.
#include "engine/core/Reflect.h"

#include <functional>
#include <string>

namespace game {

class BankClerk;
class Customer;

class CounterBehaviour : public engine::Component {
    ENGINE_COMPONENT(CounterBehaviour)
public:
    std::string id = "C";
    int startLevel = 1;
    float baseReward = 0.1f;
    float minReward = 5;
    engine::SceneEvent OnTransactionStart;
    engine::SceneEvent OnTransactionEnd;

    // Read by all, written by this component.
    bool IsAvailable = false;
    bool IsUnlocked = false;
    bool HasCustomer = false;
    bool HasClerk = false;

    engine::Ref<Customer> seatedCustomer;
    engine::Ref<BankClerk> assignedClerk;
    engine::RoutineHandle TransactionRoutine;
    bool cashTransfered = false;
    std::function<void()> OnCounterMaxxedInit;
    std::function<void()> OnCounterMaxxed;
    float upgradeReward = 0;
    bool onTable = false; // raised by OnCashOnTable; the bills move only after the second raise

    void Initialize(float upReward);
    void SetReward(float reward);
    void AssignCustomer(engine::Ref<Customer> customer);
    void AssignClerk(engine::Ref<BankClerk> clerk);
    void StartTransaction();
    void OnClerkSeated();
    void OnCustomerSeated();
    // The customer's cash has been put on the table (an animation or scene event reports it).
    void OnCashOnTable();
    void ClearCustomer();
    void GainReward();
    engine::Routine TransactionCoroutine();
    engine::Routine StackTransfer(float time);

    void onDestroy() override;
    static void reflect(engine::Reflect<CounterBehaviour>& r);
};

} // namespace game
