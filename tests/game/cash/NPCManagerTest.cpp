// The teller customers' pool: made once, handed out with rising tokens, walked back and parked again.
#include "game/cash/NPCManager.h"
#include "CashTestScene.h"
#include "engine/core/ContentError.h"
#include "game/cash/Customer.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace cashtest;
using engine::Vec3;

namespace {

// A teller customer template: walker, carried stack of `bills` pieces.
engine::SceneObject& customerTemplate(engine::Scene& scene, const std::string& path, int bills = 10) {
    // The references between the parts are set by hand here, where a scene loaded from content
    // gets them from names such as "_agent". The pieces go under the stack's own node, and their
    // number is what a full stack means when a customer later shows its share of it.
    engine::SceneObject& root = scene.createTemplate(path);
    engine::SceneObject& stackObject = scene.createObject("Stack", &root.node());
    makePieces(scene, stackObject.node(), bills);
    auto& agent = root.addComponent<engine::NavAgent>();
    agent.stoppingDistance = 0.25f;
    agent.speed = 6;
    auto& movement = root.addComponent<game::AIMovement>();
    movement._agent.reset(&agent);
    auto& stack = stackObject.addComponent<game::MoneyStack>();
    auto& customer = root.addComponent<game::Customer>();
    customer.agent.reset(&movement);
    customer.moneyStack.reset(&stack);
    return root;
}

// Each test begins with three customers parked at a door that stands away from the origin and
// faces -x, so a pool that ignored startPos would fail the position and direction checks. The pool
// size of 3 is larger than the two looks, so at least one look has to be used again.
class NPCManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& door = scene.createObject("Door");
        door.node().setPosition(Vec3(3, 0, 8));
        door.node().setForward(Vec3(-1, 0, 0));
        startPos = &door.node();
        engine::SceneObject& tall = customerTemplate(scene, "Teller/Tall");
        engine::SceneObject& short_ = customerTemplate(scene, "Teller/Short");
        engine::SceneObject& object = scene.createObject("Pool");
        // The settings go in through the callback so that they are in place when the pool is made
        // from them.
        pool = &addCreated<game::NPCManager>(scene, object, [&](game::NPCManager& m) {
            m.customerPrefabs = {engine::Ref<engine::SceneObject>(tall),
                                 engine::Ref<engine::SceneObject>(short_)};
            m.startPos.reset(startPos);
            m.poolSize = 3;
            m.customerSpawnInterval = engine::Vec2(0.5f, 1.0f);
            m.moneyRange = game::IntPair{10, 20};
        });
        scene.step(kDt);
    }

    // Counts hidden customers as well, since parked ones are inactive. The two templates also hold
    // a Customer but are not among the scene's roots, which is why a pool of three gives exactly
    // 3.
    size_t customersInScene() const {
        size_t n = 0;
        for (auto* root : scene.roots())
            n += root->getComponentsInChildren<game::Customer>(true).size();
        return n;
    }

    engine::Scene scene;
    Bank bank{scene};
    engine::Node* startPos = nullptr;
    game::NPCManager* pool = nullptr;
};

TEST_F(NPCManagerTest, ThePoolIsMadeOnceAndParkedHiddenAtTheDoor) {
    ASSERT_EQ(pool->customerPool.size(), 3u);
    for (const auto& c : pool->customerPool) {
        ASSERT_TRUE(c.exists());
        EXPECT_FALSE(c->object().activeSelf());
        EXPECT_EQ(c->node().parent(), &pool->node());
        EXPECT_LT(glm::distance(c->node().position(), startPos->position()), 1e-4f);
        // Both directions have unit length, so the distance between them is near 0 just when they
        // point the same way.
        EXPECT_NEAR(glm::distance(c->node().forward(), Vec3(-1, 0, 0)), 0.0f, 1e-5f);
    }
    // Starting the spawner turns the flag on and makes moneyRange the current range. With an
    // interval of at most 1 s, the ten seconds run below leave time for several spawns if a queue
    // were there.
    pool->StartSpawning();
    EXPECT_TRUE(pool->isSpawning);
    EXPECT_EQ(pool->currentMoneyRange, (game::IntPair{10, 20}));
    // This shop's bank offers no spawn queue, so the spawner takes no one out.
    scene.run(10, kDt);
    // A token is used up for each customer handed out, so a count of 0 shows that none was taken.
    EXPECT_EQ(pool->tokenNumber, 0u);
    EXPECT_EQ(customersInScene(), 3u);
}

TEST_F(NPCManagerTest, TokensFollowTheOrderOfTakingAndAnEmptyPoolGivesNone) {
    std::vector<uint64_t> tokens;
    std::vector<engine::Ref<game::Customer>> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(pool->GetCustomer());
        ASSERT_TRUE(out.back().exists());
        tokens.push_back(out.back()->Token);
        // Taking a customer out shows it and detaches it from the pool's node; parking it undoes
        // both.
        EXPECT_TRUE(out.back()->object().activeSelf());
        EXPECT_EQ(out.back()->node().parent(), nullptr);
    }
    EXPECT_EQ(tokens, (std::vector<uint64_t>{0, 1, 2}));
    // The failed request costs no token: the counter stays at 3, the number the next customer gets
    // below.
    EXPECT_FALSE(pool->GetCustomer().exists());
    EXPECT_EQ(pool->tokenNumber, 3u);

    // One served customer walks back, is parked in the first empty entry and comes out with a new token.
    game::Customer& back = *out[1];
    // The door is about 10.6 units from here, which takes a little under 2 s at speed 6, well
    // within the 5 s limit below.
    back.node().setPosition(Vec3(-4, 0, 0));
    // The handler given to Initialize is the link back to the pool: Exit runs it, and it starts
    // the walk to the door. The customer is hidden only on arrival, so the test has to step the
    // scene until then.
    back.Initialize(game::VisitPurpose::DEPOSIT, 12, 20,
                    [this](game::Customer& c) { pool->ReturnCustomerToPool(c); });
    back.Exit();
    ASSERT_TRUE(stepUntil(
        scene, [&] { return !back.object().activeSelf(); }, 5));
    // Parking empties the handlers. If they stayed, the next visit's Exit would run the old return
    // handler along with the new one.
    EXPECT_TRUE(back.ExitAction.empty());
    EXPECT_EQ(back.node().parent(), &pool->node());
    // The tolerance is wider than for a new pool because the walk ends within the agent's stopping
    // distance of 0.25, not exactly on the door.
    EXPECT_LT(glm::distance(back.node().position(), startPos->position()), 0.5f);
    // This customer was the second one taken, yet it lands in entry 0: taking empties an entry,
    // and a return fills the first empty one, whichever entry the customer came from.
    EXPECT_EQ(pool->customerPool[0], engine::Ref<game::Customer>(back));
    const auto again = pool->GetCustomer();
    EXPECT_EQ(again, engine::Ref<game::Customer>(back));
    // The same customer object had token 1 on its first trip. Tokens belong to the trip, not to
    // the customer, so they keep rising while the scene still holds three customers.
    EXPECT_EQ(again->Token, 3u);
    EXPECT_EQ(customersInScene(), 3u);
}

TEST_F(NPCManagerTest, ACustomerReturnedToAFullPoolIsAppendedPastItsSize) {
    // This customer is spawned straight from the template and never came from the pool, so the
    // three entries are still filled when it is returned.
    const auto extra = engine::Ref<game::Customer>(
        scene.spawn(*scene.templateAt("Teller/Tall"), Vec3(-3, 0, 0), engine::identityRotation())
            .getComponent<game::Customer>());
    scene.step(kDt);
    pool->ReturnCustomerToPool(*extra);
    ASSERT_TRUE(stepUntil(
        scene, [&] { return !extra->object().activeSelf(); }, 5));
    // With no empty entry to fill, the return grows the list from 3 to 4 and the newcomer gets
    // index 3. It is kept and hidden, but poolSize stays 3.
    ASSERT_EQ(pool->customerPool.size(), 4u);
    EXPECT_EQ(pool->customerPool[3], extra);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pool->GetCustomer().exists());
    EXPECT_FALSE(pool->GetCustomer().exists()); // only the first poolSize entries are searched
}

TEST(NPCManagerContent, ABadLookIsNamed) {
    struct Case {
        const char* name;
        bool withTemplate;
        const char* message;
    };
    // In the first case the list of looks stays empty; in the second it holds a template without a
    // Customer. Just a part of the message is compared, so the wording around it can change.
    for (const Case c : {Case{"no looks", false, "no customerPrefabs"},
                         Case{"a look without a Customer", true, "\"Plain\" has no Customer"}}) {
        SCOPED_TRACE(c.name);
        engine::Scene scene;
        engine::SceneObject& plain = scene.createTemplate("Plain");
        engine::SceneObject& object = scene.createObject("Pool");
        try {
            addCreated<game::NPCManager>(scene, object, [&](game::NPCManager& m) {
                if (c.withTemplate) m.customerPrefabs = {engine::Ref<engine::SceneObject>(plain)};
            });
            // Reached when addCreated returns normally. The error has to come while the pool is
            // being created, before any step of the scene.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The stack holds 10 bills and the largest amount is 20, so each bill stands for 2. An amount of
// 10 shows 5 bills, and 19 shows 9 because the half bill is dropped.
TEST(TellerCustomer, ADepositShowsItsShareOfAFullStackAndALoanShowsNone) {
    engine::Scene scene;
    engine::SceneObject& root = customerTemplate(scene, "Teller/Customer");
    for (int money = 10; money < 20; ++money) {
        for (game::VisitPurpose purpose : {game::VisitPurpose::DEPOSIT, game::VisitPurpose::LOAN}) {
            SCOPED_TRACE(std::to_string(money) +
                         (purpose == game::VisitPurpose::LOAN ? " loan" : " deposit"));
            engine::SceneObject& copy = scene.spawn(root);
            scene.step(kDt);
            auto* customer = copy.getComponent<game::Customer>();
            // The bills are hidden first, so that those counted afterwards were shown by
            // Initialize.
            for (auto& bill : customer->moneyStack->money)
                bill->object().setActive(false);
            customer->Initialize(purpose, static_cast<float>(money), 20, nullptr);
            EXPECT_EQ(customer->Purpose(), purpose);
            EXPECT_FLOAT_EQ(customer->MoneyAmount(), static_cast<float>(money));
            const int bills = purpose == game::VisitPurpose::DEPOSIT ? money / 2 : 0;
            EXPECT_EQ(shownCount(customer->moneyStack->money), bills);
            scene.destroy(copy);
        }
    }
}

// This customer has neither an agent nor a stack, which is enough for a loan and for running
// handlers. A second Initialize adds its handler behind the first instead of replacing it.
TEST(TellerCustomer, ExitRunsEveryHandlerWithTheCustomerAndClearEmptiesThem) {
    engine::Scene scene;
    engine::SceneObject& object = scene.createObject("Visitor");
    auto& customer = addCreated<game::Customer>(scene, object, [](game::Customer&) {});
    std::vector<std::string> heard;
    customer.Initialize(game::VisitPurpose::LOAN, 0, 1,
                        [&](game::Customer& c) { heard.push_back("first:" + c.object().name()); });
    customer.Initialize(game::VisitPurpose::LOAN, 0, 1, [&](game::Customer&) { heard.push_back("second"); });
    customer.Exit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Visitor", "second"}));
    customer.Clear();
    customer.Exit();
    // The second Exit runs after Clear and adds nothing, so the count is still the 2 from the
    // first one.
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
