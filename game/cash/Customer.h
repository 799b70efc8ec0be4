#pragma once
// One teller customer: why it comes, the cash it brings and carries as bills, how it walks, and what
// happens when it is sent off.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"
#include "engine/render/Animator.h"
#include "game/cash/VisitPurpose.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class AIMovement;
class MoneyStack;

class Customer : public engine::Component {
    ENGINE_COMPONENT(Customer)
public:
    using ExitHandler = std::function<void(Customer&)>;

    VisitPurpose purpose = VisitPurpose::DEPOSIT;
    float moneyAmount = 0;
    engine::Ref<AIMovement> agent;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<MoneyStack> moneyStack;
    std::vector<ExitHandler> ExitAction; // invoked in order with this customer
    uint64_t Token = 0;                  // read by all, written through SetToken

    VisitPurpose Purpose() const { return purpose; }
    float MoneyAmount() const { return moneyAmount; }

    void Initialize(VisitPurpose visitPurpose, float money, float max, ExitHandler OnExitHandler);
    void SetToken(uint64_t v) { Token = v; }
    void MoveTo(engine::Ref<engine::Node> destination, std::function<void()> ReachedCallback);
    void MoveTo(engine::Vec3 destination, engine::Vec3 forward, std::function<void()> ReachedCallback);
    void Exit();
    void Clear();

    void onDestroy() override;
    static void reflect(engine::Reflect<Customer>& r);
};

} // namespace game
