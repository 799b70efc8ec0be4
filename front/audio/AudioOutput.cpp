#include "front/audio/AudioOutput.h"

#include <fcntl.h>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace front {

namespace {

// The sound libraries under SDL (ALSA above all) write their own complaints straight to the process's
// stderr when there is no sound card; the one warning below says what matters, so they are kept quiet
// while the device is looked for.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

} // namespace

AudioOutput::AudioOutput(std::ostream& warnings) {
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        warnings << "no sound: the audio system does not start (" << SDL_GetError()
                 << "); playing silently\n";
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = SoundBank::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    quiet.reset();
    if (device_ == 0) {
        warnings << "no sound: the audio device does not open (" << SDL_GetError() << "); playing silently\n";
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::play(Sound sound) {
    if (device_ != 0 && !muted()) queue_.push(sound);
}

void SDLCALL AudioOutput::fill(void* self, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(kChannels * sizeof(float));
    static_cast<AudioOutput*>(self)->fill(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::fill(float* stereo, int frames) {
    Sound sound{};
    const bool silent = muted();
    if (silent) mixer_.stopAll();
    while (queue_.pop(sound))
        if (!silent) mixer_.start(sound);
    mixer_.mix(stereo, frames);
    framesMixed_.fetch_add(static_cast<uint64_t>(frames));
}

} // namespace front
