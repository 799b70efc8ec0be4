/*
 * Checks a potion shelf with five places through its waiting line, the order in which potions
 * leave and the look each potion shows. The fixture builds a counter, its manager and the shelf,
 * then runs one step, after which the tests expect a full shelf. Customers enter through the
 * counter's queue and StartFollowing, and GetPotent both hands over a potion and moves the line
 * up.
 */
#include "ShopfloorTestScene.h"

#include "engine/render/Renderer.h"
#include "game/shopfloor/Potent.h"
#include "game/shopfloor/PotentManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace shopfloortest;
using engine::Vec3;

namespace {

class PotentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        counter = &shop.addCounter(0);
        shop.addManager();
        potion = &shop.scene->createTemplate("Potion");
        engine::SceneObject& shelfObject = shop.scene->createObject("Shelf");
        shelfObject.node().setPosition(Vec3(-8, 0, 0));
        engine::SceneObject& front = shop.scene->createObject("Front", &shelfObject.node());
        front.node().setPosition(Vec3(-5, 0, 20));
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& place =
                shop.scene->createObject("Place" + std::to_string(i), &shelfObject.node());
            // setPosition takes world coordinates even though the place is a child of the shelf,
            // so the places stand at z = 0 to 4.
            place.node().setPosition(Vec3(-8, 1, static_cast<float>(i)));
            places.emplace_back(place);
        }
        shelf = &addCreated<game::PotentManager>(*shop.scene, shelfObject, [&](game::PotentManager& s) {
            s.Potent.reset(potion);
            s.position = places;
            s.standingPos.reset(&front.node());
            s.distanc_Queue = 1.5f;
        });
        shop.step();
    }

    game::NPCAIClient& potionCustomer() {
        engine::SceneObject& o =
            shop.scene->spawn(*shop.customer, Vec3(0, 0, 35), engine::identityRotation());
        auto* client = o.getComponent<game::NPCAIClient>();
        counter->_queue.emplace_back(client);
        client->StartFollowing(*counter, true);
        return *client;
    }

    // Customers get a walking speed of 0 because the tests compare agent destinations, not where
    // anybody has arrived.
    Shop shop{ShopOptions{.floor = false, .walkSpeed = 0}};
    game::Counter* counter = nullptr;
    engine::SceneObject* potion = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> places;
    game::PotentManager* shelf = nullptr;
};

TEST_F(PotentManagerTest, TheQueueRunsAlongXAndMovesUpWhenTheFirstIsServed) {
    const Vec3 front(-5, 0, 20);
    game::NPCAIClient* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = &potionCustomer();
        // Spots start one spacing away from the front point: x = -5 + 1.5 = -3.5 for the first
        // customer, then -2 and -0.5.
        EXPECT_EQ(c[i]->agent->destination(), front + Vec3(1.5f * static_cast<float>(i + 1), 0, 0));
    }
    shelf->RegisterIntoQueue(*c[1]); // already queued: stays where it is
    ASSERT_EQ(shelf->clients.size(), 3u);
    EXPECT_TRUE(shelf->isFirst(*c[0]));
    EXPECT_FALSE(shelf->isFirst(*c[1]));

    shelf->GetPotent(*c[0]);
    // Everyone behind the served customer shifts one spacing: this one from x = -2 to -3.5, the
    // next from -0.5 to -2.
    EXPECT_EQ(c[1]->agent->destination(), front + Vec3(1.5f, 0, 0));
    EXPECT_EQ(c[2]->agent->destination(), front + Vec3(3.0f, 0, 0));
    EXPECT_TRUE(shelf->isFirst(*c[1]));
    EXPECT_FALSE(shelf->isFirst(*c[0]));
    // A customer that is not in the line gets the zero vector, whether it has been served, as
    // here, or never joined, as the stranger below.
    EXPECT_EQ(shelf->getStandingPosition(*c[0]), Vec3(0));

    engine::SceneObject& o = shop.scene->spawn(*shop.customer, Vec3(0, 0, 35), engine::identityRotation());
    const auto& stranger = *o.getComponent<game::NPCAIClient>();
    EXPECT_FALSE(shelf->isFirst(stranger));
    EXPECT_EQ(shelf->getStandingPosition(stranger), Vec3(0));
}

TEST_F(PotentManagerTest, PotionsGoLastPlacedFirstAndTheEmptyShelfRefillsInFull) {
    ASSERT_EQ(shelf->potents.size(), 5u);
    // A copy, because GetPotent shrinks the shelf's own list while the loop below still needs the
    // original order.
    std::vector<engine::Ref<engine::SceneObject>> placed = shelf->potents;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(placed[static_cast<size_t>(i)]->node().position(),
                  places[static_cast<size_t>(i)]->node().position());
        EXPECT_EQ(placed[static_cast<size_t>(i)]->node().parent(), &shelf->node());
    }
    // Each customer is served before the next arrives, so the line holds one at a time and only
    // the order of the potions is tested.
    for (int i = 4; i >= 0; --i) {
        game::NPCAIClient& c = potionCustomer();
        EXPECT_EQ(shelf->GetPotent(c), placed[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(shelf->potents.empty());
    game::NPCAIClient& sixth = potionCustomer();
    engine::Ref<engine::SceneObject> got = shelf->GetPotent(sixth);
    // Serving from an empty shelf first refills all five places and then takes the last one, which
    // leaves four.
    ASSERT_EQ(shelf->potents.size(), 4u);
    EXPECT_EQ(got->node().position(), places[4]->node().position());
    for (const auto& p : placed)
        EXPECT_NE(got, p);
}

TEST_F(PotentManagerTest, APotionNeverShowsTheLastLookOfItsList) {
    struct Case {
        std::vector<std::string> looks;
        std::set<std::string> allowed;
    };
    // With n looks the first n - 1 may appear: two looks give only red, three give red or blue. A
    // single look is still used.
    const Case cases[] = {
        {{"red"}, {"red"}}, {{"red", "blue"}, {"red"}}, {{"red", "blue", "green"}, {"red", "blue"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looks.size());
        engine::SceneObject& kind = shop.scene->createTemplate("Potion" + std::to_string(c.looks.size()));
        auto& look = kind.addComponent<engine::Renderer>();
        auto& p = kind.addComponent<game::Potent>();
        p.material = c.looks;
        // This points at the template's renderer, but the check reads the renderer of each made
        // potion, so a copy must refer to its own.
        p.rend.reset(&look);
        shelf->Potent.reset(&kind);
        shelf->potents.clear();
        // The sets must match exactly, so enough potions are needed for every allowed look to turn
        // up; the scene's fixed seed keeps the draw repeatable.
        for (int i = 0; i < 4; ++i)
            shelf->Refill();
        shop.step();
        std::set<std::string> shown;
        for (const auto& made : shelf->potents)
            shown.insert(made->getComponent<engine::Renderer>()->material);
        EXPECT_EQ(shown, c.allowed);
    }
}

} // namespace
