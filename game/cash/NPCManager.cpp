/*
 * Keeps a pool of customers and sends them to the queues. The pool is filled with inactive copies
 * at creation; after StartSpawning a looping routine takes one out, gives it a random deposit and
 * an exit handler, and lets it join a queue. That handler walks the customer back to startPos and
 * puts it in the pool again on arrival, so the pool limits how many are out at once.
 */
#include "game/cash/NPCManager.h"

#include "engine/assembly/Scene.h"
#include "engine/core/ContentError.h"
#include "engine/util/Random.h"
#include "game/cash/BankLink.h"
#include "game/cash/Customer.h"
#include "game/cash/CustomerQueue.h"

namespace game {

ENGINE_DEFINE_COMPONENT(NPCManager)

void NPCManager::onCreate() {
    InitializePool();
}

void NPCManager::InitializePool() {
    if (poolSize > 0 && customerPrefabs.empty())
        throw engine::ContentError(object().path(),
                                   "NPCManager has no customerPrefabs to fill its pool from");
    const engine::Vec3 at = startPos ? startPos->position() : node().position();
    const engine::Vec3 facing = startPos ? startPos->forward() : engine::kForward;
    for (int i = 0; i < poolSize; ++i) {
        // The pick is used directly as an index, so it relies on the upper end being excluded:
        // three templates give 0, 1 or 2.
        const int pick = scene().random().range(0, static_cast<int>(customerPrefabs.size()));
        const engine::Ref<engine::SceneObject>& look = customerPrefabs[static_cast<size_t>(pick)];
        if (!look)
            throw engine::ContentError(object().path(),
                                       "customerPrefabs entry " + std::to_string(pick) + " is not set");
        engine::SceneObject& copy = scene().spawn(*look, at, engine::identityRotation());
        Customer* customer = copy.getComponent<Customer>();
        if (!customer) {
            // The name is copied first because the message needs it after the copy has been
            // destroyed.
            const std::string name = copy.name();
            scene().destroy(copy);
            throw engine::ContentError(object().path(), "customer template \"" + name + "\" has no Customer");
        }
        customerPool.emplace_back(customer);
        // Inactive marks a pooled customer as free; GetCustomer passes over active ones.
        copy.setActive(false);
        copy.node().setParent(&node());
        copy.node().setForward(facing);
    }
}

engine::Ref<Customer> NPCManager::GetCustomer() {
    const int searched = std::min(poolSize, static_cast<int>(customerPool.size()));
    for (int index = 0; index < searched; ++index) {
        engine::Ref<Customer> customer = customerPool[static_cast<size_t>(index)];
        if (!customer || customer->object().activeSelf()) continue;
        // The slot is emptied, not erased, so the list keeps its length and a returning customer
        // can fill the gap.
        customerPool[static_cast<size_t>(index)].reset();
        customer->node().setParent(nullptr);
        customer->object().setActive(true);
        // A customer gets a new number each time it leaves the pool, so two trips of the same
        // object can be told apart.
        customer->SetToken(tokenNumber);
        tokenNumber += 1;
        return customer;
    }
    return {};
}

void NPCManager::ReturnCustomerToPool(Customer& customer) {
    // The walk takes time, and either object may be gone when it ends, so the callback holds
    // references it can test.
    const engine::Ref<Customer> walking(customer);
    const engine::Ref<NPCManager> self(*this);
    customer.MoveTo(startPos, [walking, self] {
        if (!walking || !self) return;
        // Initialize appends its handler, so without this the next trip would also run the one
        // from this trip.
        walking->Clear();
        walking->object().setActive(false);
        walking->node().setParent(&self->node());
        auto& pool = self->customerPool;
        const int searched = std::min(self->poolSize, static_cast<int>(pool.size()));
        for (int index = 0; index < searched; ++index) {
            if (pool[static_cast<size_t>(index)].exists()) continue;
            pool[static_cast<size_t>(index)] = walking;
            return;
        }
        pool.push_back(walking);
    });
}

void NPCManager::StartSpawning() {
    isSpawning = true;
    // The routine draws from this copy, so a later change to moneyRange does not affect it by
    // itself.
    currentMoneyRange = moneyRange;
    startRoutine(SpawnRoutine());
}

engine::Routine NPCManager::SpawnRoutine() {
    while (true) {
        // Waiting at the top also paces the continue branches below, which would otherwise loop
        // without ever giving up control.
        co_await engine::seconds(GetSpawnInterval());
        const engine::Ref<CustomerQueue> queue = spawnQueue();
        if (!queue) continue;
        // The wait also ends when the queue is gone, as it could never gain space then; the queue
        // is tested again after both waits.
        co_await engine::until([queue] { return !queue || queue->HasSpace(); });
        co_await engine::until([this] { return isSpawning; });
        if (!queue) continue;
        const engine::Ref<Customer> customer = GetCustomer();
        if (!customer) continue; // every customer is out: try again after the next wait
        // A range of 10 to 20 gives 10 to 19. As 20 is also passed as the maximum, a stack of ten
        // bills shows between 5 and 9 of them.
        const int money = scene().random().range(currentMoneyRange.x, currentMoneyRange.y);
        const engine::Ref<NPCManager> self(*this);
        customer->Initialize(VisitPurpose::DEPOSIT, static_cast<float>(money),
                             static_cast<float>(currentMoneyRange.y), [self](Customer& served) {
                                 if (self) self->ReturnCustomerToPool(served);
                             });
        // Joining comes last because an available counter may be given the customer from here on,
        // so its cash and exit handler must already be set.
        queue->JoinQueue(customer);
    }
}

float NPCManager::GetSpawnInterval() {
    return scene().random().range(customerSpawnInterval.x, customerSpawnInterval.y);
}

void NPCManager::reflect(engine::Reflect<NPCManager>& r) {
    r.field("customerPrefabs", &NPCManager::customerPrefabs)
        .field("customerSpawnInterval", &NPCManager::customerSpawnInterval)
        .bounded(engine::NumberBounds::positive())
        .field("startPos", &NPCManager::startPos)
        .field("moneyRange", &NPCManager::moneyRange)
        .field("poolSize", &NPCManager::poolSize)
        .bounded(engine::NumberBounds::count())
        .field("customerPool", &NPCManager::customerPool);
    r.method("ToggleSpawning", &NPCManager::ToggleSpawning)
        .method("StartSpawning", &NPCManager::StartSpawning);
}

} // namespace game
