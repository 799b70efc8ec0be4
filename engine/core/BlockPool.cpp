#include "engine/core/BlockPool.h"

#include <new>

namespace engine {

namespace {

// With the address sanitizer every block goes back to the heap, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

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
    if (!kPooled || size > kLargest) return ::operator new(size);
    const std::size_t c = classOf(size);
    if (FreeBlock* block = gFree[c]) {
        gFree[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargest) {
        ::operator delete(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    const std::size_t c = classOf(size);
    freed->next = gFree[c];
    gFree[c] = freed;
}

} // namespace engine
