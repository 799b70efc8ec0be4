#include "game/effects/cashTread.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>
#include <string>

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
    controller(i).setTrigger("toStamp");
}

void cashTread::CashEnd(int i) {
    controller(i).setTrigger("toRack");
}

engine::Animator& cashTread::controller(int i) const {
    const std::string where = "cashTread on \"" + object().path() + "\": ";
    if (i < 0 || i >= controllerCount())
        throw std::out_of_range(where + "no bill " + std::to_string(i) + " on the belt, cashOntread has " +
                                std::to_string(controllerCount()));
    if (!cashOntread[static_cast<size_t>(i)])
        throw std::logic_error(where + "cashOntread[" + std::to_string(i) + "] is missing or destroyed");
    return *cashOntread[static_cast<size_t>(i)];
}

} // namespace game
