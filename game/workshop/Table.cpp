#include "game/workshop/Table.h"

#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Table)

void Table::onCreate() { instance.reset(this); }

std::optional<TablePos> Table::GetTableFilledPos(bool castingmachine) const {
    (void)castingmachine;
    return std::nullopt;
}

void Table::UpdateTable(int id) { (void)id; }

void Table::UpdateAnvil(int id) { (void)id; }

void Table::reflect(engine::Reflect<Table>& r) {
    r.field("StandingPosition", &Table::StandingPosition)
        .method("UpdateTable", &Table::UpdateTable)
        .method("UpdateAnvil", &Table::UpdateAnvil);
}

} // namespace game
