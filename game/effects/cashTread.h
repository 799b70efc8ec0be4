#pragma once
// The cash conveyor: each bill on the belt has its own animation, sent first to the stamp and later to the
// rack by the belt's animation events. The two sends keep separate turns, so every bill is stamped and
// racked in the same round-robin order. A bill that is missing is skipped.
#include "engine/core/Reflect.h"
#include "engine/render/Animator.h"

#include <vector>

namespace game {

class cashTread : public engine::Component {
    ENGINE_COMPONENT(cashTread)
public:
    engine::SceneEvent event1;
    engine::SceneEvent event2;
    std::vector<engine::Ref<engine::Animator>> cashOntread;
    int x = 0; // whose turn at the stamp
    int t = 0; // whose turn at the rack

    void SendToAnim();
    void SendToRack();
    void CashStart(int i);
    void CashEnd(int i);

    static void reflect(engine::Reflect<cashTread>& r);

private:
    engine::Animator* controller(int i) const; // none when missing
    int controllerCount() const { return static_cast<int>(cashOntread.size()); }
};

} // namespace game
