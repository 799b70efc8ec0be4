#pragma once
// SoundQueue: effects posted by the main thread for the audio thread, without a lock: one writer, one
// reader, a fixed ring. A full ring drops the newest effect; a burst that large is noise anyway.
#include "front/audio/Sound.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace front {

class SoundQueue {
public:
    static constexpr size_t kCapacity = 64;

    bool push(Sound sound); // the main thread; false when full
    bool pop(Sound& sound); // the audio thread; false when empty

private:
    std::array<Sound, kCapacity> ring_{};
    std::atomic<size_t> head_{0}; // next to read, moved by the reader
    std::atomic<size_t> tail_{0}; // next to write, moved by the writer
};

} // namespace front
