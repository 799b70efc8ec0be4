#pragma once
// AudioOutput: the sound device. The main thread posts effects (play); SDL's audio thread takes them from a
// lock-free queue and mixes, and touches nothing else, least of all the game. With no audio device, or one
// that will not open, it says so once and plays silently: sound is never a reason to stop.
#include "front/audio/Mixer.h"
#include "front/audio/SoundBank.h"
#include "front/audio/SoundQueue.h"

#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <iosfwd>

namespace front {

class AudioOutput {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 1024; // about 21 ms at 48 kHz

    explicit AudioOutput(std::ostream& warnings);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isOpen() const { return device_ != 0; }
    void play(Sound sound);
    void setMuted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }
    uint64_t framesMixed() const { return framesMixed_.load(); } // sample frames the device has taken

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void fill(float* stereo, int frames);

    SoundBank bank_;
    Mixer mixer_{bank_};
    SoundQueue queue_;
    std::atomic<bool> muted_{false};
    std::atomic<uint64_t> framesMixed_{0};
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace front
