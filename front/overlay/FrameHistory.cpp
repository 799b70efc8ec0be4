/*
 * A ring that overwrites its oldest frame once full; the rate is frames over their summed seconds,
 * or 0 while that sum is 0.
 */
#include "front/overlay/FrameHistory.h"

namespace front {

void FrameHistory::add(const Frame& frame) {
    frames_[next_] = frame;
    next_ = (next_ + 1) % kFrames;
    if (count_ < kFrames) ++count_;
}

float FrameHistory::framesPerSecond() const {
    float seconds = 0;
    for (size_t i = 0; i < count_; ++i)
        seconds += at(i).seconds;
    return seconds > 0 ? static_cast<float>(count_) / seconds : 0.0f;
}

} // namespace front
