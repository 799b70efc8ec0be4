#pragma once
// Sound: the shop's short effects, each made in code when the front end starts (SoundBank).
#include <array>
#include <string_view>

namespace front {

enum class Sound { Coin, Hammer, Press, Pop, Click, Chime, Refused };

inline constexpr std::array<Sound, 7> kAllSounds{Sound::Coin,  Sound::Hammer, Sound::Press,  Sound::Pop,
                                                 Sound::Click, Sound::Chime,  Sound::Refused};

constexpr std::string_view soundName(Sound sound) {
    constexpr std::array<std::string_view, 7> names{"coin",  "hammer", "press",  "pop",
                                                    "click", "chime",  "refused"};
    return names[static_cast<size_t>(sound)];
}

} // namespace front
