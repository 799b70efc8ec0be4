/*
 * Offers clerks a free station and switches stations on by position number. The search reserves
 * nothing: until the caller claims the station, which sets its `isCasting`, a second search gets
 * the same position.
 */
#include "game/workshop/Table.h"

#include "engine/core/SceneObject.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Table)

namespace {

// A station that is busy, switched off (itself or under a hidden parent) or gone is not on offer.
template <class Station> bool isFree(const engine::Ref<Station>& station) {
    // The null test must come first, as the other two dereference the station.
    return station && !station->isCasting && station->object().activeInHierarchy();
}

// Activates the station's own object only; under a hidden parent isFree still refuses it.
template <class Station> void show(const engine::Ref<Station>& station) {
    if (station) station->object().setActive(true);
}

} // namespace

void Table::onCreate() {
    // A Table created later takes the place of an earlier one.
    instance.reset(this);
}

// With a position's machine busy and its anvil free, true skips it and false returns it.
std::optional<TablePos> Table::GetTableFilledPos(bool castingmachine) const {
    for (const TablePos& pos : StandingPosition) {
        const bool free = castingmachine ? isFree(pos.machine) : isFree(pos.anvil);
        if (free) return pos;
    }
    return std::nullopt;
}

void Table::UpdateTable(int id) {
    for (const TablePos& pos : StandingPosition)
        if (pos.id == id) show(pos.machine);
}

void Table::UpdateAnvil(int id) {
    for (const TablePos& pos : StandingPosition)
        if (pos.id == id) show(pos.anvil);
}

void Table::reflect(engine::Reflect<Table>& r) {
    r.field("StandingPosition", &Table::StandingPosition)
        .method("UpdateTable", &Table::UpdateTable)
        .method("UpdateAnvil", &Table::UpdateAnvil);
}

} // namespace game
