#include "game/shopfloor/Potent.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Potent)

void Potent::onStart() {}

void Potent::reflect(engine::Reflect<Potent>& r) {
    r.field("material", &Potent::material).field("rend", &Potent::rend).field("price", &Potent::price);
}

} // namespace game
