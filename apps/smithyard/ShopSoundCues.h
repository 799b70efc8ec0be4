#pragma once
// The shop's sounds in the game's own names: what the front end listens for in this scene.
#include "front/audio/SoundCues.h"

namespace smithyard {

front::SoundCueTable shopSoundCues();

} // namespace smithyard
