#include "front/audio/SoundPlayer.h"

#include "engine/assembly/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace front {

SoundPlayer::SoundPlayer(engine::Scene& scene, SoundCueTable cues, std::ostream& warnings)
    : store_(scene.store()), output_(warnings),
      cues_(scene, std::move(cues), [this](Sound sound) { output_.play(sound); }) {
    output_.setMuted(store_.getInt(kMutedKey, 0) != 0);
}

bool SoundPlayer::handle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.keysym.sym != SDLK_m || event.key.repeat) return false;
    setMuted(!muted());
    return true;
}

// Written to the store only; it is saved with the game's next save.
void SoundPlayer::setMuted(bool muted) {
    output_.setMuted(muted);
    store_.setInt(kMutedKey, muted ? 1 : 0);
}

} // namespace front
