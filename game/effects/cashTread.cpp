#include "game/effects/cashTread.h"

#include "engine/core/SceneObject.h"

namespace game {

ENGINE_DEFINE_COMPONENT(cashTread)

void cashTread::reflect(engine::Reflect<cashTread>& r) {
    r.field("event1", &cashTread::event1)
        .field("event2", &cashTread::event2)
        .field("cashOntread", &cashTread::cashOntread)
        .method("SendToAnim", &cashTread::SendToAnim)
        .method("SendToRack", &cashTread::SendToRack)
        .method("CashStart", &cashTread::CashStart)
        .method("CashEnd", &cashTread::CashEnd);
}

void cashTread::SendToAnim() {
    if (x == controllerCount()) x = 0;
    CashStart(x);
    x += 1;
}

void cashTread::SendToRack() {
    if (t == controllerCount()) t = 0;
    CashEnd(t);
    t += 1;
}

void cashTread::CashStart(int i) {
    if (engine::Animator* bill = controller(i)) bill->setTrigger("toStamp");
}

void cashTread::CashEnd(int i) {
    if (engine::Animator* bill = controller(i)) bill->setTrigger("toRack");
}

engine::Animator* cashTread::controller(int i) const {
    // A bill that is not on the belt, or whose animation is gone, is skipped: an effect never stops the game.
    if (i < 0 || i >= controllerCount()) return nullptr;
    return cashOntread[static_cast<size_t>(i)].get();
}

} // namespace game
