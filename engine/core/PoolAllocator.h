#pragma once
// PoolAllocator<T>: a standard allocator that takes its memory from the BlockPool, for the short lists
// that are made and dropped with every spawn and destroy (an object's components and children, the copy
// map of a spawn, a subtree being settled), so that they cost the heap nothing once the shop has warmed up.
#include "engine/core/BlockPool.h"

#include <cstddef>
#include <vector>

namespace engine {

template <class T> class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }

    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T> using PooledVector = std::vector<T, PoolAllocator<T>>;

} // namespace engine
