#pragma once
// TablePos: one work position of the workshop, pairing a casting machine with an anvil. Several positions
// may share a number; switching a number on switches on all of them.
#include "engine/core/Reflect.h"

namespace game {

class CastingMachine;
class Anvil;

struct TablePos {
    int id = 0;
    engine::Ref<CastingMachine> machine;
    engine::Ref<Anvil> anvil;

    static void reflect(engine::Reflect<TablePos>& r);
};

} // namespace game
