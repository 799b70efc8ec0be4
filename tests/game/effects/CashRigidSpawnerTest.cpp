// The bill spawner: a copy of the bill lands at the spawn point's world place and facing, under its parent.
#include "game/effects/CashRigidSpawner.h"

#include "engine/assembly/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace engine;
using game::CashRigidSpawner;

namespace {

// A machine whose mouth spawns bills into a pile that is turned and scaled differently.
struct BillMachine {
    BillMachine() {
        SceneObject& bill = scene.createTemplate("Cash/bill");
        // The template has a place of its own, away from the mouth, so a copy that kept it would
        // miss the spawn point.
        bill.node().setPosition({7, 7, 7});
        bill.node().setLocalScale(Vec3(0.3f));
        // A child on the template shows whether a copy brings its whole subtree along.
        scene.createObject("Band", &bill.node());

        SceneObject& machine = scene.createObject("Machine");
        machine.node().setPosition({3, 1, 2});
        // The turn makes the mouth's world place and facing differ from its local ones, so mixing
        // up the two shows.
        machine.node().setEulerAngles({0, 90, 0});
        SceneObject& mouth = scene.createObject("Mouth", &machine.node());
        mouth.node().setLocalPosition({0, 0.5f, 1});

        SceneObject& pile = scene.createObject("Pile");
        pile.node().setPosition({-4, 0, 0});
        pile.node().setEulerAngles({0, -45, 0});
        // A turned and doubled parent would displace a bill whose world placement was written as a
        // local one.
        pile.node().setLocalScale(Vec3(2.0f));

        spawner = &machine.addComponent<CashRigidSpawner>();
        spawner->ObjToSpawn.reset(&bill);
        spawner->spawnpoint.reset(&mouth.node());
        spawner->childOf.reset(&pile.node());
    }
    Scene scene;
    CashRigidSpawner* spawner = nullptr;
};

void expectPlacedAt(const Node& bill, const Node& at) {
    EXPECT_NEAR(glm::distance(bill.position(), at.position()), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(bill.rotation(), at.rotation())), 1.0f, 1e-5f);
}

// The setup is a plain base class, so a test can also build further machines by itself.
class CashRigidSpawnerTest : public ::testing::Test, public BillMachine {};

TEST_F(CashRigidSpawnerTest, EachBillLandsAtTheSpawnPointUnderItsParentKeepingItsOwnSize) {
    spawner->SpawnCash();
    spawner->SpawnCash();
    Node& pile = *spawner->childOf;
    ASSERT_EQ(pile.childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("bill " + std::to_string(i));
        const Node& bill = *pile.child(i);
        EXPECT_FALSE(bill.object().isTemplate());
        EXPECT_EQ(bill.childCount(), 1);
        expectPlacedAt(bill, *spawner->spawnpoint);
        // It is the local scale that is kept: 0.3 under a pile scaled by 2 makes the bill 0.6 of
        // its unscaled size in the world.
        EXPECT_NEAR(glm::distance(bill.localScale(), Vec3(0.3f)), 0.0f, 1e-6f);
    }
}

TEST_F(CashRigidSpawnerTest, WithoutAParentTheBillStandsAlone) {
    spawner->childOf.reset();
    // Counted after the parent is cleared, so the one new root can only be the bill. It is then
    // found at the back of the list.
    const size_t roots = scene.roots().size();
    spawner->SpawnCash();
    ASSERT_EQ(scene.roots().size(), roots + 1);
    const Node& bill = scene.roots().back()->node();
    EXPECT_EQ(bill.parent(), nullptr);
    expectPlacedAt(bill, *spawner->spawnpoint);
}

TEST_F(CashRigidSpawnerTest, AMissingBillOrSpawnPointSpawnsNothing) {
    struct Case {
        const char* missing;
        // Lambdas without captures convert to this plain function pointer, so the table needs no
        // std::function.
        void (*clear)(CashRigidSpawner&);
    };
    const Case cases[] = {{"ObjToSpawn", [](CashRigidSpawner& s) { s.ObjToSpawn.reset(); }},
                          {"spawnpoint", [](CashRigidSpawner& s) { s.spawnpoint.reset(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // A new machine for each case, so that one reference is missing at a time.
        BillMachine fresh;
        c.clear(*fresh.spawner);
        const size_t roots = fresh.scene.roots().size();
        EXPECT_NO_THROW(fresh.spawner->SpawnCash());
        // The parent is still set, so a stray bill could turn up under it or as a root, and both
        // places are checked.
        EXPECT_EQ(fresh.spawner->childOf->childCount(), 0);
        EXPECT_EQ(fresh.scene.roots().size(), roots);
    }
}

} // namespace
