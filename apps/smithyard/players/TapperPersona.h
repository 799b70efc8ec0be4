#pragma once
// TapperPersona: opens every crate that appears, by tapping it on the screen.
#include "apps/smithyard/players/Persona.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {
class BoxCrate;
}

namespace smithyard {

class TapperPersona : public Persona {
public:
    void act(engine::Scene& scene) override;

protected:
    // Taps one crate that is on the screen; true when it did (one press a frame, as a person would).
    bool tapACrate(engine::Scene& scene);
    // A crate tapped on the frame before that did open is told as an event.
    void noticeOpenedCrate(engine::Scene& scene);

private:
    double nextLook_ = 0;
    engine::Ref<game::BoxCrate> tapped_;
    std::vector<game::BoxCrate*> crates_; // kept between frames, so looking for crates allocates nothing
};

} // namespace smithyard
