#pragma once
// FrameHistory: the last few seconds of frame timings, oldest first, for the overlay's graph.
#include <array>
#include <cstddef>

namespace front {

class FrameHistory {
public:
    static constexpr size_t kFrames = 180; // three seconds at 60 frames a second

    struct Frame {
        float seconds = 0;      // wall time since the frame before
        float simulationMs = 0; // the game's fixed steps
        float drawingMs = 0;    // the renderer and the interface, on the CPU
    };

    void add(const Frame& frame);
    size_t size() const { return count_; }
    const Frame& at(size_t i) const { return frames_[(next_ + kFrames - count_ + i) % kFrames]; } // 0 oldest
    float framesPerSecond() const; // over the whole history

private:
    std::array<Frame, kFrames> frames_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

} // namespace front
