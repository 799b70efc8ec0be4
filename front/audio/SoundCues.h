#pragma once
// SoundCues: hears the running shop and says which effects to play, only through what the runtime shows:
// the balance rising (a coin) or falling (a purchase's chime), animator triggers by name, taps on objects
// and clicks on buttons. The app fills the table with the game's names; the front end knows none of them.
// Each effect sounds at most once per observe(), so a fast-forwarded frame full of hammer blows is one blow.
#include "engine/core/Ref.h"
#include "front/audio/Sound.h"

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Scene;
class SceneObject;
} // namespace engine

namespace front {

struct SoundCueTable {
    std::function<std::optional<double>()> balance;      // the balance now, or nothing while it is not loaded
    std::vector<std::pair<std::string, Sound>> triggers; // an animator trigger's name and its effect
    std::function<std::optional<Sound>(const engine::SceneObject&)> tapped; // what a tap on it sounds like
    std::optional<Sound> click = Sound::Click;                              // any button clicked
};

class SoundCues {
public:
    using Play = std::function<void(Sound)>;
    SoundCues(engine::Scene& scene, SoundCueTable table, Play play);
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // After each displayed frame: compares with the last look and plays what changed since.
    void observe();

private:
    struct Seen {
        engine::Ref<engine::Animator> animator; // tells a destroyed animator from a new one at its address
        std::vector<int> counts;
    };
    void hear(Sound sound) { pending_.set(static_cast<size_t>(sound)); }
    void compareBalance();
    void compareTriggers();

    engine::Scene& scene_;
    SoundCueTable table_;
    Play play_;
    std::vector<int> triggerIds_;
    std::unordered_map<const engine::Animator*, Seen> seen_;
    std::vector<engine::Animator*> animators_;
    std::optional<double> balance_;
    bool looked_ = false;
    std::bitset<kAllSounds.size()> pending_;
    int tapListener_ = 0;
    int clickListener_ = 0;
};

} // namespace front
