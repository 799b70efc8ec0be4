// A teller scene from content, driven end to end: a pooled customer queues, is served, its money is
// credited once and it walks back to the pool; the cash taker then carries the bills to the floor stand.
#include "CashTestScene.h"
#include "engine/assembly/ContentLoader.h"
#include "game/GameTypes.h"
#include "game/cash/BankClerk.h"
#include "game/cash/CounterBehaviour.h"
#include "game/cash/Customer.h"
#include "game/cash/CustomerQueue.h"
#include "game/cash/NPCManager.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace cashtest;
using engine::Vec3;

namespace {

// The scene below gives the first test the whole path of a deposit: the pool hands out a customer,
// the queue passes it to the counter, the clerk takes the money, and the customer's exit handler
// sends it back to the pool. The test makes the counter's calls itself and in a fixed order,
// because each stage relies on the one before: a clerk must be seated before anyone joins the
// queue. Between calls it steps the scene until a log line or a flag shows that the walking or
// processing is over. The customer's stack has four bills, so 15 out of at most 20 shows three of
// them. The second test loads the same scene with one list removed.
const char* kTellerScene = R"({
  "templates": {
    "Teller/Customer": {"name": "Customer", "components": [
        {"type": "NavAgent", "stoppingDistance": 0.25, "speed": 6, "acceleration": 30},
        {"type": "Animator"},
        {"type": "AIMovement", "_agent": ".", "_animator": "."},
        {"type": "Customer", "purpose": "DEPOSIT", "agent": ".", "moneyStack": "Stack"}],
      "children": [{"name": "Stack", "position": [0, 1, 0.3],
        "components": [{"type": "MoneyStack", "money": ["Stack/b0", "Stack/b1", "Stack/b2", "Stack/b3"]}],
        "children": [{"name": "b0", "active": false}, {"name": "b1", "active": false},
                     {"name": "b2", "active": false}, {"name": "b3", "active": false}]}]}
  },
  "objects": [
    {"name": "Bank", "components": [
        {"type": "BankManager", "moneyManager": "Bank", "currency": {"initialCoin": 0}},
        {"type": "MoneyManager", "moneyStands": ["Floor/Stand"]}]},
    {"name": "Floor", "children": [
      {"name": "Stand", "position": [6, 0, 0], "components": [{"type": "MoneyStand",
          "stacks": ["Floor/Stand/Slot0", "Floor/Stand/Slot1"], "interactionPoint": "Floor/Stand/Point"}],
        "children": [{"name": "Slot0", "active": false}, {"name": "Slot1", "position": [0, 0, 1], "active": false},
                     {"name": "Point", "position": [-1, 0, 0]}]}]},
    {"name": "Seat", "position": [0, 0, 1]},
    {"name": "Teller", "position": [0, 0, 1], "components": [
        {"type": "NavAgent", "stoppingDistance": 0.25, "speed": 6, "acceleration": 30},
        {"type": "Animator"},
        {"type": "AIMovement", "_agent": "Teller", "_animator": "Teller"},
        {"type": "BankClerk", "processTime": 1, "moneyStack": "Teller/Stack", "agent": "Teller"}],
      "children": [{"name": "Stack", "position": [0, 1, 0], "components": [{"type": "MoneyStack"}],
        "children": [{"name": "b0", "active": false}, {"name": "b1", "active": false},
                     {"name": "b2", "active": false}, {"name": "b3", "active": false}]}]},
    {"name": "Counter", "components": [{"type": "CounterBehaviour"}]},
    {"name": "QueueHead", "position": [0, 0, -1]},
    {"name": "Line", "components": [{"type": "CustomerQueue", "queuePositionOffset": [0, 0, -1.5],
        "queueStartPos": "QueueHead", "counter": "Counter"}]},
    {"name": "Door", "position": [0, 0, -12]},
    {"name": "Pool", "components": [{"type": "NPCManager", "customerPrefabs": ["template:Teller/Customer"],
        "customerSpawnInterval": [1, 2], "startPos": "Door", "moneyRange": {"x": 10, "y": 20}, "poolSize": 2}]}
  ]
})";

// Throws when the component is absent, so callers can bind the result to a reference and a
// misspelt type or path in the content names itself.
template <class T> T& component(engine::Scene& scene, const char* path) {
    T* c = scene.find(path)->getComponent<T>();
    if (!c) throw std::logic_error(std::string("no component at ") + path);
    return *c;
}

TEST(TellerFlow, AServedCustomerPaysOnceGoesBackToThePoolAndTheCashReachesTheStand) {
    auto registry = game::gameRegistry();
    engine::ContentLoader loader(registry);
    auto sink = std::make_shared<engine::MemoryLogSink>();
    auto scene = loader.loadScene(nlohmann::json::parse(kTellerScene), engine::SceneSettings{});
    // The sink is attached once the scene is loaded, so it holds what is logged from the first
    // step on.
    scene->log().attach(sink);
    scene->step(kDt);
    auto& bank = component<game::BankManager>(*scene, "Bank");
    auto& pool = component<game::NPCManager>(*scene, "Pool");
    auto& queue = component<game::CustomerQueue>(*scene, "Line");
    auto& counter = component<game::CounterBehaviour>(*scene, "Counter");
    auto& clerk = component<game::BankClerk>(*scene, "Teller");
    auto& stand = component<game::MoneyStand>(*scene, "Floor/Stand");
    ASSERT_EQ(pool.customerPool.size(), 2u);

    // The counter is made ready in this order: set up, given its clerk, then told that the clerk
    // sits. After that it can take a customer as soon as one joins.
    counter.Initialize(0);
    counter.AssignClerk(engine::Ref<game::BankClerk>(clerk));
    counter.OnClerkSeated();

    // Taken out and given its money in one go, as the spawner does.
    const engine::Ref<game::Customer> customer = pool.GetCustomer();
    ASSERT_TRUE(customer.exists());
    // The stack shows 15/20 of its four bills, which is 3. The exit handler is what later brings
    // the customer back to the pool.
    customer->Initialize(game::VisitPurpose::DEPOSIT, 15, 20,
                         [&](game::Customer& c) { pool.ReturnCustomerToPool(c); });
    EXPECT_EQ(customer->moneyStack->StackSize, 3);
    // The line is empty and the counter ready, so joining calls the customer at once; no step is
    // needed before the next two checks.
    queue.JoinQueue(customer);
    EXPECT_TRUE(sink->contains("QUEUE TURN1"));
    EXPECT_EQ(counter.seatedCustomer, customer);

    // The customer has to be queued before it can be reported as seated, so the scene runs until
    // the log says so.
    ASSERT_TRUE(stepUntil(*scene, [&] { return sink->contains("Queued"); }));
    counter.OnCustomerSeated();
    counter.OnCashOnTable();
    scene->step(kDt);
    // The cash is reported a second time one step later. A balance of 15 instead of 30 below shows
    // that the repeat is not credited.
    counter.OnCashOnTable();
    // The counter becomes available again after the clerk's processing time of 1 s, so the limit
    // of 5 s leaves room.
    ASSERT_TRUE(stepUntil(
        *scene, [&] { return counter.IsAvailable; }, 5));
    EXPECT_FLOAT_EQ(bank.currency.currentCoin, 15);
    // The clerk now holds both the three bills and their value of 15; these are tracked apart, so
    // both are checked.
    EXPECT_EQ(clerk.moneyStack->StackSize, 3);
    EXPECT_FLOAT_EQ(clerk.heldCash, 15);

    // The customer leaves on its own once served: its exit handler has run, and it walks to the
    // door at z = -12 before it is hidden. It was taken from entry 0, the first empty entry, and
    // goes back there.
    ASSERT_TRUE(stepUntil(*scene, [&] { return !customer->object().activeSelf(); }));
    EXPECT_LT(glm::distance(customer->node().position(), Vec3(0, 0, -12)), 0.5f);
    EXPECT_EQ(pool.customerPool[0], customer);
    EXPECT_TRUE(customer->ExitAction.empty());

    // The clerk carries the bills to the stand over many steps, and IsDepositing stays true until
    // that is done, so the amounts are read after it turns false.
    clerk.DepositToStack(scene->find("Seat"));
    ASSERT_TRUE(stepUntil(*scene, [&] { return !clerk.IsDepositing; }));
    EXPECT_FLOAT_EQ(stand.CashAmount, 15);
    EXPECT_FLOAT_EQ(bank.currency.currentCoin, 30);
    EXPECT_TRUE(sink->contains("Called:3"));
    EXPECT_TRUE(scene->find("Floor/Stand/Slot0")->activeSelf());
    // That line is written by the bank's own AddCoin, so its absence shows that these amounts
    // reached the balance by another way.
    EXPECT_FALSE(sink->contains("Add Coin"));
}

// A stack that takes its bills from its children sets itself up on first use: the customer's first trip
// out of the pool, shown and paid in the same step, shows its share like every later one.
TEST(TellerFlow, APooledCustomerShowsItsBillsOnItsFirstTrip) {
    auto content = nlohmann::json::parse(kTellerScene);
    // This must be a reference into the parsed content, or the erase would change a copy and the
    // loaded scene would keep its list of bills.
    auto& stack = content["templates"]["Teller/Customer"]["children"][0]["components"][0];
    // Guards the path of indices above: if the template is rearranged, the test stops here instead
    // of removing a field from some other component.
    ASSERT_EQ(stack["type"], "MoneyStack");
    stack.erase("money");
    auto registry = game::gameRegistry();
    auto scene = engine::ContentLoader(registry).loadScene(content, engine::SceneSettings{});
    scene->step(kDt);
    auto& pool = component<game::NPCManager>(*scene, "Pool");

    // Neither customer is sent back, so the second round takes the other one of the two in the
    // pool, and both rounds check a first trip.
    for (int trip = 0; trip < 2; ++trip) {
        const engine::Ref<game::Customer> customer = pool.GetCustomer();
        ASSERT_TRUE(customer.exists()) << trip;
        // No step lies between taking the customer out and paying it, so the stack has to find its
        // bills within this call. A stack still without bills would give a size of 0.
        customer->Initialize(game::VisitPurpose::DEPOSIT, 15, 20, nullptr);
        EXPECT_EQ(customer->moneyStack->StackSize, 3) << "trip " << trip;
        // The size is a number the stack keeps, while this counts the bills that are really
        // visible; the two must agree.
        EXPECT_EQ(shownCount(customer->moneyStack->GetStack()), 3) << "trip " << trip;
        scene->step(kDt);
    }
}

} // namespace
