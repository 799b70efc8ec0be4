#include "front/audio/Mixer.h"

#include "front/audio/SoundBank.h"

#include <algorithm>
#include <cmath>

namespace front {

void Mixer::start(Sound sound) {
    const Voice voice{&bank_.samples(sound), 0};
    if (count_ < kVoices) {
        voices_[static_cast<size_t>(count_++)] = voice;
        return;
    }
    auto oldest = std::max_element(voices_.begin(), voices_.end(),
                                   [](const Voice& a, const Voice& b) { return a.position < b.position; });
    *oldest = voice;
}

void Mixer::mix(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int v = 0; v < count_; ++v) {
            Voice& voice = voices_[static_cast<size_t>(v)];
            sum += (*voice.samples)[voice.position++];
        }
        const float out = limit(sum);
        stereo[2 * f] = out;
        stereo[2 * f + 1] = out;
        // Finished voices leave at once; the last one takes the free place.
        for (int v = count_ - 1; v >= 0; --v)
            if (voices_[static_cast<size_t>(v)].position >= voices_[static_cast<size_t>(v)].samples->size())
                voices_[static_cast<size_t>(v)] = voices_[static_cast<size_t>(--count_)];
    }
}

// Linear up to the knee, then a tanh curve that meets it with the same slope and never passes 1.
float Mixer::limit(float x) {
    const float magnitude = std::abs(x);
    if (magnitude <= kKnee) return x;
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((magnitude - kKnee) / (1.0f - kKnee));
    return std::copysign(std::min(bent, 1.0f), x);
}

} // namespace front
