// The work-position registry offers the first free, shown station of the asked kind in list order, and
// switches stations on by position number.
#include "game/workshop/Table.h"
#include "engine/ui/Button.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "tests/game/workshop/WorkshopTestScene.h"

#include <gtest/gtest.h>

using namespace workshoptest;
using game::Anvil;
using game::CastingMachine;
using game::Table;

namespace {

// The index of the position found, or -1 for none.
int found(const Table& table, bool machine) {
    // Turns the search result into an index that a table of cases can hold. Both stations of the
    // entry must match, so the index names the position and not just the station that was asked
    // for.
    const auto pos = table.GetTableFilledPos(machine);
    if (!pos) return -1;
    for (size_t i = 0; i < table.StandingPosition.size(); ++i) {
        const auto& p = table.StandingPosition[i];
        if (p.machine == pos->machine.get() && p.anvil == pos->anvil.get()) return static_cast<int>(i);
    }
    // The search returned a pair that is not in the list. No case expects -2, so this fails
    // instead of passing as "none".
    return -2;
}

struct TableWorld : World {
    explicit TableWorld(const std::vector<PositionPlan>& positions) : World(workshopContent(positions)) {
        // Runs one frame before the test body, so that the table and its stations have been
        // through a step when they are first searched.
        step();
    }
    CastingMachine& machine(int i) const {
        return get<CastingMachine>("Workshop/Machine" + std::to_string(i));
    }
    Anvil& anvil(int i) const { return get<Anvil>("Workshop/Anvil" + std::to_string(i)); }
    Table& table() const { return get<Table>("Workshop"); }
};

TEST(TableTest, TheSharedInstanceIsTheSceneTable) {
    TableWorld world({PositionPlan{}});
    // Each test loads a new scene, so the shared pointer must refer to the table of this one and
    // not to one left from an earlier test.
    EXPECT_EQ(Table::instance.get(), &world.table());
}

// Every row gives the expected index for both kinds, so a condition on machines is also checked
// for having no effect on anvils, and the other way round.
TEST(TableTest, SearchSkipsBusyHiddenAndGoneStationsAndNeverFallsBackToTheOtherKind) {
    struct Case {
        const char* what;
        std::vector<PositionPlan> positions;
        // Changes the loaded scene before the search. States that content can express, such as a
        // hidden station, may come from `positions` instead.
        std::function<void(TableWorld&)> arrange;
        int machine, anvil; // expected position index, -1 for none
    };
    const auto nothing = [](TableWorld&) {};
    const std::vector<Case> cases = {
        {"an empty list", {}, nothing, -1, -1},
        {"all free", {{1}, {2}, {3}}, nothing, 0, 0},
        {"machine 1 busy", {{1}, {2}, {3}}, [](TableWorld& w) { w.machine(0).isCasting = true; }, 1, 0},
        {"every machine busy, anvils free",
         {{1}, {2}},
         [](TableWorld& w) { w.machine(0).isCasting = w.machine(1).isCasting = true; },
         -1,
         0},
        {"every anvil busy, machines free",
         {{1}, {2}},
         [](TableWorld& w) { w.anvil(0).isCasting = w.anvil(1).isCasting = true; },
         0,
         -1},
        {"first stations hidden in content", {{1, 2, 2, false, false}, {2}}, nothing, 1, 1},
        {"a hidden parent",
         {{1}, {2}},
         [](TableWorld& w) { w.scene->find("Workshop")->setActive(false); },
         -1,
         -1},
        {"a destroyed machine",
         {{1}, {2}},
         [](TableWorld& w) { w.scene->destroy(w.machine(0).object()); },
         1,
         0},
        {"all hidden or busy",
         {{1, 2, 2, false, true}, {2}},
         [](TableWorld& w) {
             // Mixes both reasons for skipping within one list: machine 0 is hidden by its plan
             // and machine 1 is busy, while anvil 0 is hidden here and anvil 1 is busy.
             w.machine(1).isCasting = true;
             w.anvil(0).object().setActive(false);
             w.anvil(1).isCasting = true;
         },
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, since `arrange` marks stations busy, hides them or destroys
        // them.
        TableWorld world(c.positions);
        c.arrange(world);
        // No frame runs between `arrange` and the search, so the table has to read the current
        // state of the stations and cannot rely on something gathered during a step.
        EXPECT_EQ(found(world.table(), true), c.machine);
        EXPECT_EQ(found(world.table(), false), c.anvil);
    }
}

TEST(TableTest, AClaimMovesTheSearchOnAndAFreedStationIsFoundAgain) {
    TableWorld world({{1}, {2}, {3}});
    ASSERT_EQ(found(world.table(), true), 0);
    // Setting the flag stands in for a clerk's claim, since a busy station is one whose
    // `isCasting` is true.
    world.machine(0).isCasting = true;
    EXPECT_EQ(found(world.table(), true), 1);
    world.machine(1).isCasting = true;
    EXPECT_EQ(found(world.table(), true), 2);
    world.machine(0).isCasting = false;
    // Machines 0 and 1 were taken in turn and only 0 was freed. The search returns to 0 because it
    // starts at the front of the list each time.
    EXPECT_EQ(found(world.table(), true), 0);
    EXPECT_EQ(found(world.table(), false), 0); // the anvils were never touched
}

TEST(TableTest, SwitchingOnByNumberShowsOnlyThatKindAtEveryPositionWithTheNumber) {
    // Positions 1 and 2 share the number 2 while position 0 has the number 1. That separates the
    // number from the index: `UpdateTable(2)` must show machines 1 and 2.
    const PositionPlan hidden2{2, 2, 2, false, false};
    TableWorld world({{1, 2, 2, false, false}, hidden2, hidden2});
    world.table().UpdateTable(2);
    for (int i : {1, 2}) {
        EXPECT_TRUE(world.machine(i).object().activeSelf()) << i;
        EXPECT_FALSE(world.anvil(i).object().activeSelf()) << i;
    }
    EXPECT_FALSE(world.machine(0).object().activeSelf());
    // The number 1 belongs to the position at index 0. Its anvil appears and its machine stays
    // hidden, so each method touches one kind only.
    world.table().UpdateAnvil(1);
    EXPECT_TRUE(world.anvil(0).object().activeSelf());
    EXPECT_FALSE(world.machine(0).object().activeSelf());
    world.table().UpdateTable(7); // no such number: nothing changes, nothing is hidden
    EXPECT_TRUE(world.machine(1).object().activeSelf());
}

TEST(TableTest, ScenesSwitchStationsOnThroughTheRegisteredMethods) {
    // The button's content names the object, component, method and argument as text, so this fails
    // if `UpdateAnvil` is not registered under that name. The argument 4 matches the number of the
    // only position, whose index is 0.
    World world(workshopContent(
        {{4, 2, 2, false, false}},
        json::array({{{"name", "Unlock"},
                      {"components", json::array({{{"type", "Button"},
                                                   {"onClick", json::array({{{"target", "Workshop"},
                                                                             {"component", "Table"},
                                                                             {"method", "UpdateAnvil"},
                                                                             {"arg", 4}}})}}})}}})));
    world.get<engine::Button>("Unlock").onClick.invoke();
    EXPECT_TRUE(world.get<Anvil>("Workshop/Anvil0").object().activeSelf());
    EXPECT_FALSE(world.get<CastingMachine>("Workshop/Machine0").object().activeSelf());
}

} // namespace
