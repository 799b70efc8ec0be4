#pragma once
// The cash taker: sits at a teller counter, takes the customer's bills into the stack it carries, and
// walks them over to a money stand on the floor.
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"
#include "engine/render/Animator.h"
#include "game/cash/VisitPurpose.h"

#include <functional>
#include <vector>

namespace game {

class AIMovement;
class MoneyStack;

class BankClerk : public engine::Component {
    ENGINE_COMPONENT(BankClerk)
public:
    float processTime = 3; // least length of one teller transaction
    float startLevel = 1;
    VisitPurpose purpose = VisitPurpose::DEPOSIT;
    engine::Ref<MoneyStack> moneyStack;
    engine::Ref<AIMovement> agent;
    engine::Ref<engine::Animator> _animator;
    float heldCash = 0;
    bool IsDepositing = false; // read by all, written only by the cash taker

    float ProcessTime() const { return processTime; }

    void MoveTo(engine::Ref<engine::Node> destination, std::function<void()> ReachedCallback);
    void AddCash(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize, float amount, float time,
                 bool addToTotal, std::function<void()> Callback);
    void RemoveCash(float moneyAmount);
    void ClearCash();
    // Starts a hand-over to the stand the bank chooses, walking back to clerkSeat afterwards.
    void DepositToStack(engine::Ref<engine::Node> clerkSeat);
    void DepositToStack(engine::SceneObject* clerkSeat); // the same, for scene events
    engine::Routine DepositRoutine(engine::Ref<engine::Node> clerkSeat);

    static void reflect(engine::Reflect<BankClerk>& r);
};

} // namespace game
