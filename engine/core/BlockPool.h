#pragma once
// BlockPool: recycled memory for what a running shop makes and unmakes all the time: scene objects and
// components (customers and swords come and go), routine frames, and the short lists they keep. A freed
// block waits on the free list of its size and is handed out again, so once a shop has been through its
// busiest moment it stops asking the heap. Blocks larger than kLargest go to the heap as usual.
// One pool for the program, like the life table: a world is stepped by one thread.
#include <cstddef>

namespace engine {

class BlockPool {
public:
    static constexpr std::size_t kGrain = 16; // block sizes are multiples of this, as aligned as new's
    static constexpr std::size_t kLargest = 2048;

    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept; // the size it was allocated with
};

} // namespace engine
