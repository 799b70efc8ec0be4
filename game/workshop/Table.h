#pragma once
// Table: the workshop's registry of work positions. A clerk asks it for the first free casting machine or
// the first free anvil, in list order; scene events switch on the machine or the anvil of a position once
// the player has earned it. Busy state lives on the stations themselves (`isCasting`).
#include "engine/core/Reflect.h"
#include "game/workshop/TablePos.h"

#include <optional>
#include <vector>

namespace game {

class Table : public engine::Component {
    ENGINE_COMPONENT(Table)
public:
    static inline engine::Ref<Table> instance;
    std::vector<TablePos> StandingPosition; // search order: the earliest free position always wins

    // The first position whose station of the asked kind is free and shown; a machine search never falls
    // back to anvils nor the other way round. Changes nothing: the caller claims what it gets.
    std::optional<TablePos> GetTableFilledPos(bool castingmachine) const;
    void UpdateTable(int id); // shows the casting machine of every position numbered `id`
    void UpdateAnvil(int id); // shows the anvil of every position numbered `id`

    void onCreate() override;
    static void reflect(engine::Reflect<Table>& r);
};

} // namespace game
