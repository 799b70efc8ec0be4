#pragma once
// SoundPlayer: the shop's sound in a window: the device, the cues it hears the game by, and the M key that
// mutes. The mute is kept in the save's store under a key of the window's own, which the game never reads,
// so the next session starts as quiet as this one ended.
#include "front/audio/AudioOutput.h"
#include "front/audio/SoundCues.h"
#include "front/window/FrontLayer.h"

#include <SDL.h>
#include <iosfwd>

namespace engine {
class KeyValueStore;
class Scene;
} // namespace engine

namespace front {

class SoundPlayer : public FrontLayer {
public:
    static constexpr const char* kMutedKey = "front.muted";

    SoundPlayer(engine::Scene& scene, SoundCueTable cues, std::ostream& warnings);

    bool handle(const SDL_Event& event); // true when it took the event (M)
    void afterFrame() { cues_.observe(); }
    bool handleEvent(const SDL_Event& event, PlayLoop&) override { return handle(event); }
    void drawFrame(PlayLoop&) override { afterFrame(); }
    void play(Sound sound) { output_.play(sound); } // an effect the cues do not hear, muted or not as set
    void setMuted(bool muted);
    bool muted() const { return output_.muted(); }
    const AudioOutput& output() const { return output_; }

private:
    engine::KeyValueStore& store_;
    AudioOutput output_;
    SoundCues cues_;
};

} // namespace front
