#include "game/effects/ChecknDestroy.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"

#include <vector>

namespace game {

ENGINE_DEFINE_COMPONENT(ChecknDestroy)

void ChecknDestroy::reflect(engine::Reflect<ChecknDestroy>& r) {
    r.field("dump", &ChecknDestroy::dump).method("someFunc", &ChecknDestroy::someFunc);
}

void ChecknDestroy::onStart() {
    invokeRepeating("someFunc", 1.0f, 3.0f);
}

void ChecknDestroy::someFunc() {
    // Without a dump there is nowhere to clear the pile to: it stays as it is.
    if (node().childCount() <= kMostKept || !dump) return;
    // Moving a child changes the list being walked, so walk a copy.
    const engine::Node::Children pile = node().children();
    for (engine::Node* piece : pile) {
        piece->object().setActive(false);
        piece->setParent(dump.get(), true);
    }
    scene().log().write("Cash Stack Cleared");
}

} // namespace game
