#include "front/audio/SoundCues.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"

namespace front {

SoundCues::SoundCues(engine::Scene& scene, SoundCueTable table, Play play)
    : scene_(scene), table_(std::move(table)), play_(std::move(play)) {
    for (const auto& [name, sound] : table_.triggers)
        triggerIds_.push_back(engine::Animator::parameterId(name));
    if (table_.tapped)
        tapListener_ = scene_.input().listenToTaps([this](engine::SceneObject& tapped) {
            if (const auto sound = table_.tapped(tapped)) hear(*sound);
        });
    if (table_.click)
        clickListener_ = scene_.input().listenToClicks([this](engine::Button&) { hear(*table_.click); });
}

SoundCues::~SoundCues() {
    scene_.input().stopListening(tapListener_);
    scene_.input().stopListening(clickListener_);
}

void SoundCues::observe() {
    compareBalance();
    compareTriggers();
    looked_ = true;
    for (Sound sound : kAllSounds)
        if (pending_.test(static_cast<size_t>(sound))) play_(sound);
    pending_.reset();
}

void SoundCues::compareBalance() {
    if (!table_.balance) return;
    const std::optional<double> now = table_.balance();
    if (balance_ && now) {
        if (*now > *balance_) hear(Sound::Coin);
        if (*now < *balance_) hear(Sound::Chime);
    }
    balance_ = now;
}

// Trigger counts only grow (until reset), so comparing them once a frame misses none, however many steps
// the frame ran. An animator seen for the first time after the first look counts from zero: it was
// spawned or shown since, and may have been triggered at once.
void SoundCues::compareTriggers() {
    if (triggerIds_.empty()) return;
    std::erase_if(seen_, [](const auto& entry) { return !entry.second.animator.exists(); });
    scene_.findAll(animators_);
    for (engine::Animator* animator : animators_) {
        auto [it, fresh] = seen_.try_emplace(animator);
        Seen& seen = it->second;
        if (fresh) {
            seen.animator.reset(animator);
            seen.counts.assign(triggerIds_.size(), 0);
        }
        for (size_t i = 0; i < triggerIds_.size(); ++i) {
            const int count = animator->triggerCount(triggerIds_[i]);
            if (count > seen.counts[i] && (looked_ || !fresh)) hear(table_.triggers[i].second);
            seen.counts[i] = count;
        }
    }
}

} // namespace front
