/*
 * Both counters run on past the capacity and are reduced modulo it on access, so tail minus head
 * is the number of waiting effects.
 */
#include "front/audio/SoundQueue.h"

namespace front {

bool SoundQueue::push(Sound sound) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
    ring_[tail % kCapacity] = sound;
    // Released after the slot is written, so pop never reads an unfinished effect.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

bool SoundQueue::pop(Sound& sound) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    sound = ring_[head % kCapacity];
    head_.store(head + 1, std::memory_order_release);
    return true;
}

} // namespace front
