#pragma once
// The line in front of one teller counter: spots at fixed steps from the head, the customers standing
// in them, and the hand-over of the head of the line to the counter, when someone joins an available
// counter and whenever the counter comes free with someone waiting.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace game {

class CounterBehaviour;
class Customer;

class CustomerQueue : public engine::Component {
    ENGINE_COMPONENT(CustomerQueue)
public:
    int queueSize = 5;
    int waitCheckInterval = 1;
    engine::Vec3 queuePositionOffset{0.0f};        // step from one spot to the next
    engine::Ref<engine::Node> queueStartPos;       // spot 0; its forward is every queued customer's facing
    std::vector<engine::Ref<Customer>> _customers; // entry i stands at spot i; entries may be empty
    engine::Ref<CounterBehaviour> counter;
    int queued = 0; // customers in the line, counting those still walking to it
    engine::RoutineHandle QueueWaitRoutine;
    bool queueMoving = false;

    bool HasSpace() const { return queued < queueSize; }
    int QueueSize() const { return queueSize; }

    void JoinQueue(engine::Ref<Customer> customer);
    engine::Routine JoinQueueRoutine(engine::Ref<Customer> customer);
    void AddCustomer(engine::Ref<Customer> customer);
    engine::Vec3 GetQueuePos(int index) const;
    void MoveQueue(bool wait);
    engine::Routine MoveQueueRoutine(bool wait);

    void onCreate() override;
    void onUpdate() override;
    static void reflect(engine::Reflect<CustomerQueue>& r);
};

} // namespace game
