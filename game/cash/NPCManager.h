#pragma once
// The pool of teller customers and their spawner: every customer is made once, at creation, and parked
// hidden; the spawner takes them out at random intervals and the served ones walk back to be parked.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"
#include "game/cash/IntPair.h"

#include <cstdint>
#include <vector>

namespace game {

class Customer;

class NPCManager : public engine::Component {
    ENGINE_COMPONENT(NPCManager)
public:
    std::vector<engine::Ref<engine::SceneObject>> customerPrefabs; // templates carrying a Customer
    engine::Vec2 customerSpawnInterval{0.0f};                      // seconds: x the least wait, y the most
    engine::Ref<engine::Node> startPos; // where customers are made, parked and walk back to
    IntPair moneyRange;
    int poolSize = 20;
    std::vector<engine::Ref<Customer>> customerPool; // a parked customer, or empty while it is out
    bool isSpawning = false;
    IntPair currentMoneyRange; // money drawn from x (included) to y (excluded); y is a full stack
    uint64_t tokenNumber = 0;  // what the next customer taken out receives

    void InitializePool();
    engine::Ref<Customer> GetCustomer();
    void ReturnCustomerToPool(Customer& customer);
    void ToggleSpawning(bool val) { isSpawning = val; }
    void StartSpawning();
    engine::Routine SpawnRoutine();
    float GetSpawnInterval();

    void onCreate() override;
    static void reflect(engine::Reflect<NPCManager>& r);
};

} // namespace game
