#pragma once
// Mixer: plays several effects at once into an interleaved stereo buffer. It runs on the audio thread, so
// it never allocates: a fixed set of voices, the oldest giving way when a new effect finds them all busy.
// The sum goes through a soft limiter, so however many play together the output stays within [-1, 1],
// and a lone effect (at most SoundBank::kPeak) passes untouched.
#include "front/audio/Sound.h"

#include <array>
#include <cstddef>
#include <vector>

namespace front {

class SoundBank;

class Mixer {
public:
    static constexpr int kVoices = 16;
    static constexpr float kKnee = 0.5f; // below this the limiter is exact; above it, it bends towards 1

    explicit Mixer(const SoundBank& bank) : bank_(bank) {}

    void start(Sound sound);
    void stopAll() { count_ = 0; }
    void mix(float* stereo, int frames); // overwrites `frames` left-right pairs
    int playing() const { return count_; }

    static float limit(float x);

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        size_t position = 0;
    };

    const SoundBank& bank_;
    std::array<Voice, kVoices> voices_{};
    int count_ = 0;
};

} // namespace front
