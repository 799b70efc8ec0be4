#include "game/cash/CustomerQueue.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"
#include "game/cash/CounterBehaviour.h"
#include "game/cash/Customer.h"

#include <string>

namespace game {

ENGINE_DEFINE_COMPONENT(CustomerQueue)

namespace {

// The line can count customers still on their way in, so spots past the list's end read as empty.
engine::Ref<Customer> at(const std::vector<engine::Ref<Customer>>& line, int index) {
    if (index < 0 || index >= static_cast<int>(line.size())) return {};
    return line[static_cast<size_t>(index)];
}

void put(std::vector<engine::Ref<Customer>>& line, int index, engine::Ref<Customer> customer) {
    if (index < 0) return;
    if (index >= static_cast<int>(line.size())) {
        if (!customer) return;
        line.resize(static_cast<size_t>(index) + 1);
    }
    line[static_cast<size_t>(index)] = std::move(customer);
}

} // namespace

void CustomerQueue::onCreate() {
    _customers.clear();
    QueueWaitRoutine = engine::RoutineHandle{};
}

void CustomerQueue::onUpdate() {
    // A counter that comes free again takes the head of a line that waited for it; without this the line
    // moved only when someone joined, and a full line never would.
    if (counter && counter->IsAvailable) MoveQueue(false);
}

void CustomerQueue::JoinQueue(engine::Ref<Customer> customer) {
    if (!customer) return; // no one to count: the line would wait for a customer that never comes
    startRoutine(JoinQueueRoutine(std::move(customer)));
}

engine::Routine CustomerQueue::JoinQueueRoutine(engine::Ref<Customer> customer) {
    queued += 1;
    // No wait when the line is still: each joiner then takes the spot its own count gives it, even when
    // several join in one frame.
    if (queueMoving) co_await engine::until([this] { return !queueMoving; });
    if (customer) {
        const engine::Vec3 facing = queueStartPos ? queueStartPos->forward() : engine::kForward;
        engine::Scene& where = scene();
        customer->MoveTo(GetQueuePos(queued - 1), facing, [&where] { where.log().write("Queued"); });
    }
    AddCustomer(std::move(customer));
}

void CustomerQueue::AddCustomer(engine::Ref<Customer> customer) {
    if (!customer) return;
    bool placed = false;
    for (auto& entry : _customers) {
        if (entry.exists()) continue;
        entry = customer;
        placed = true;
        break;
    }
    if (!placed) _customers.push_back(customer);
    if (counter && counter->IsAvailable) MoveQueue(false);
}

engine::Vec3 CustomerQueue::GetQueuePos(int index) const {
    const engine::Vec3 start = queueStartPos ? queueStartPos->position() : engine::Vec3(0.0f);
    return start + queuePositionOffset * static_cast<float>(index);
}

void CustomerQueue::MoveQueue(bool wait) {
    if (queued > 0) startRoutine(MoveQueueRoutine(wait));
}

engine::Routine CustomerQueue::MoveQueueRoutine(bool wait) {
    const engine::Ref<Customer> customer = at(_customers, 0);
    const engine::Vec3 facing = queueStartPos ? queueStartPos->forward() : engine::kForward;
    for (int i = 0; i <= queued - 2; ++i) {
        engine::Ref<Customer> next = at(_customers, i + 1);
        put(_customers, i, next);
        if (!next) continue;
        if (i == queued - 2)
            next->MoveTo(GetQueuePos(i), facing, [this] { queueMoving = false; });
        else
            next->MoveTo(GetQueuePos(i), facing, nullptr);
    }
    if (scene().log().wants("QUEUE TURN")) scene().log().write("QUEUE TURN" + std::to_string(queued));
    put(_customers, queued - 1, {});
    if (wait) co_await engine::until([this] { return counter && counter->IsAvailable; });
    if (counter && customer) counter->AssignCustomer(customer);
    queued -= 1;
}

void CustomerQueue::reflect(engine::Reflect<CustomerQueue>& r) {
    r.field("queueSize", &CustomerQueue::queueSize)
        .bounded(engine::NumberBounds::count())
        .field("waitCheckInterval", &CustomerQueue::waitCheckInterval)
        .field("queuePositionOffset", &CustomerQueue::queuePositionOffset)
        .field("queueStartPos", &CustomerQueue::queueStartPos)
        .field("counter", &CustomerQueue::counter);
    r.method("MoveQueue", &CustomerQueue::MoveQueue);
}

} // namespace game
