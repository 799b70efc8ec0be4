#pragma once
// ParticleEffect: an effect that plays and stops; headless it only keeps its state.
#include "engine/core/Reflect.h"

#include <string>

namespace engine {

class ParticleEffect : public Component {
    ENGINE_COMPONENT(ParticleEffect)
public:
    bool playOnCreate = false;
    std::string look; // how a front end shows it: "sparks", "coins", "puff", "heat"
    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return plays_; }
    void onCreate() override {
        if (playOnCreate) play();
    }
    static void reflect(Reflect<ParticleEffect>& r);

private:
    bool playing_ = false;
    int plays_ = 0;
};

} // namespace engine
