#pragma once
// SoundBank: every effect synthesised once at start from envelopes over sines and noise, as mono samples
// at the output rate. Nothing is read from disk, so the sounds are the same on every machine.
#include "front/audio/Sound.h"

#include <array>
#include <vector>

namespace front {

class SoundBank {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr float kPeak = 0.5f; // each effect's loudest sample: room for a few at once

    SoundBank();
    const std::vector<float>& samples(Sound sound) const { return samples_[static_cast<size_t>(sound)]; }

private:
    std::array<std::vector<float>, kAllSounds.size()> samples_;
};

} // namespace front
