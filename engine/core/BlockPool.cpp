#include "engine/core/BlockPool.h"

#include <new>

// With the address sanitizer every block goes back to the heap, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCK_POOL_OFF 1
#endif
#endif

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;

// Plain pointers, never destroyed: a block freed while the program exits still finds its list.
constinit FreeBlock* gFree[kClasses] = {};

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockPool::kGrain;
}

} // namespace

void* BlockPool::allocate(std::size_t size) {
#ifndef ENGINE_BLOCK_POOL_OFF
    if (size <= kLargest) {
        const std::size_t c = classOf(size);
        if (FreeBlock* block = gFree[c]) {
            gFree[c] = block->next;
            return block;
        }
        return ::operator new((c + 1) * kGrain);
    }
#endif
    return ::operator new(size);
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
#ifndef ENGINE_BLOCK_POOL_OFF
    if (size <= kLargest) {
        FreeBlock* freed = static_cast<FreeBlock*>(block);
        const std::size_t c = classOf(size);
        freed->next = gFree[c];
        gFree[c] = freed;
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace engine
