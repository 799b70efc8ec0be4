// Without a working audio device the shop plays silently after one warning.
#include "front/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

TEST(AudioOutput, NoDeviceWarnsOnceAndPlaysSilently) {
    // SDL reads this variable to choose its audio driver, so an unknown name makes opening fail
    // even on a machine with sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::ostringstream warnings;
    {
        // The inner scope destroys the output before the text is read, so a second warning from
        // playing, muting or closing would also be counted.
        front::AudioOutput output(warnings);
        EXPECT_FALSE(output.isOpen());
        for (int i = 0; i < 100; ++i)
            output.play(front::Sound::Coin);
        output.setMuted(true);
        EXPECT_EQ(output.framesMixed(), 0u);
    }
    const std::string text = warnings.str();
    EXPECT_TRUE(text.starts_with("no sound: ")) << text;
    EXPECT_NE(text.find("no-such-driver"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
