#pragma once
// Life tokens: every scene object and component holds one. A weak reference remembers the token it saw;
// destroying the owner bumps the slot's generation, so every reference to it reads as empty at once,
// long before (and regardless of when) the memory goes.
#include "engine/core/BlockPool.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

struct LifeId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a living thing
};

class LifeTable {
public:
    static LifeId acquire();
    static void release(LifeId id);
    static bool alive(LifeId id) {
        return id.generation != 0 && id.index < generations_.size() &&
               generations_[id.index] == id.generation;
    }

private:
    // Inline, so that the check every reference makes compiles to two loads and a compare.
    static inline std::vector<uint32_t> generations_;
    static inline std::vector<uint32_t> freeSlots_;
};

// Base of everything a Ref can point at.
class Living {
public:
    Living() : life_(LifeTable::acquire()) {}
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;
    virtual ~Living() { kill(); }

    LifeId lifeId() const { return life_; }
    bool isAlive() const { return LifeTable::alive(life_); }

    // Objects and components are made and unmade all the time (every customer, every sword): their
    // memory is recycled through the block pool.
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::release(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    // The size is not passed on: not every compiler offers the sized global form by default.
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

protected:
    void kill() {
        if (isAlive()) LifeTable::release(life_);
    }

private:
    LifeId life_;
};

} // namespace engine
