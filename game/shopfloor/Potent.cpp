#include "game/shopfloor/Potent.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Potent)

void Potent::onStart() {
    if (!rend || material.empty()) return;
    // The upper bound leaves out the last look of the list: the potions have always shown that way.
    const int pick = scene().random().range(0, static_cast<int>(material.size()) - 1);
    rend->setMaterial(material[static_cast<size_t>(pick)]);
}

void Potent::reflect(engine::Reflect<Potent>& r) {
    r.field("material", &Potent::material)
        .field("rend", &Potent::rend)
        .field("price", &Potent::price)
        .bounded(engine::NumberBounds::notNegative());
}

} // namespace game
