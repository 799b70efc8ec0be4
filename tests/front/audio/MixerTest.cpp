// The mixer: however many effects play together the output stays within [-1, 1], and a lone effect comes
// out exactly as it was made.
#include "front/audio/Mixer.h"

#include "front/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace front;

namespace {

// Mixes until every voice has finished, in device-sized blocks; returns the left channel.
std::vector<float> mixToEnd(Mixer& mixer) {
    std::vector<float> left;
    std::vector<float> block(2 * 1024);
    while (mixer.playing() > 0) {
        mixer.mix(block.data(), 1024);
        for (size_t i = 0; i < block.size(); i += 2) {
            EXPECT_EQ(block[i], block[i + 1]);
            left.push_back(block[i]);
        }
    }
    return left;
}

float peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (float s : samples)
        p = std::max(p, std::abs(s));
    return p;
}

TEST(Mixer, TenEffectsAtOnceNeverLeaveTheRange) {
    const SoundBank bank;
    struct Case {
        const char* what;
        std::vector<Sound> sounds;
    };
    const std::vector<Case> cases{
        {"ten of one effect, in phase", std::vector<Sound>(10, Sound::Press)},
        {"every effect and four more",
         {Sound::Coin, Sound::Hammer, Sound::Press, Sound::Pop, Sound::Click, Sound::Chime, Sound::Hammer,
          Sound::Hammer, Sound::Coin, Sound::Press}},
    };
    for (const Case& c : cases) {
        Mixer mixer(bank);
        for (Sound s : c.sounds)
            mixer.start(s);
        const std::vector<float> out = mixToEnd(mixer);
        const float loudest = peak(out);
        EXPECT_LE(loudest, 1.0f) << c.what;
        EXPECT_GT(loudest, 0.9f) << c.what << ": the sum should have pushed into the limiter";
    }
}

TEST(Mixer, ALoneEffectIsUntouchedAndEndsInSilence) {
    const SoundBank bank;
    for (Sound sound : kAllSounds) {
        Mixer mixer(bank);
        mixer.start(sound);
        const std::vector<float> out = mixToEnd(mixer);
        const std::vector<float>& made = bank.samples(sound);
        ASSERT_GE(out.size(), made.size()) << soundName(sound);
        EXPECT_TRUE(std::equal(made.begin(), made.end(), out.begin())) << soundName(sound);
        EXPECT_FLOAT_EQ(peak(made), SoundBank::kPeak) << soundName(sound);
        EXPECT_EQ(peak({out.begin() + static_cast<long>(made.size()), out.end()}), 0.0f) << soundName(sound);
    }
}

TEST(Mixer, ANewEffectTakesTheOldestVoiceWhenAllAreBusy) {
    const SoundBank bank;
    Mixer mixer(bank);
    mixer.start(Sound::Chime);
    std::vector<float> block(2 * 512);
    mixer.mix(block.data(), 512); // the chime is now the oldest
    for (int i = 1; i < Mixer::kVoices; ++i)
        mixer.start(Sound::Click);
    mixer.start(Sound::Coin);
    EXPECT_EQ(mixer.playing(), Mixer::kVoices);
    // Clicks and the coin are far shorter than the chime: had it survived, it would still be playing.
    const size_t coin = bank.samples(Sound::Coin).size();
    std::vector<float> rest(2 * coin);
    mixer.mix(rest.data(), static_cast<int>(coin));
    EXPECT_EQ(mixer.playing(), 0);
}

} // namespace
