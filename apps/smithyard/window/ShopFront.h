#pragma once
// ShopFront: what `smithyard play` carries besides the game: the shop's sound and the developer overlay.
// The front end knows nothing of the game, so this is where they learn the game's names: where the balance
// is, which animator triggers strike and stamp, what a crate is.
#include "front/audio/SoundPlayer.h"
#include "front/overlay/DevOverlay.h"

#include <iosfwd>

namespace engine {
class Scene;
}

namespace front {
class PlayLoop;
}

namespace smithyard {

class ShopFront {
public:
    ShopFront(engine::Scene& scene, std::ostream& warnings);
    void addTo(front::PlayLoop& loop); // the overlay first: what it takes reaches nothing else

    front::SoundPlayer& sound() { return sound_; }
    front::DevOverlay& overlay() { return overlay_; }

    static std::optional<double> balance(); // the bank's balance, once the bank has loaded it
    static front::SoundCueTable soundCues();

private:
    front::SoundPlayer sound_;
    front::DevOverlay overlay_;
};

} // namespace smithyard
