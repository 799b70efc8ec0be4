#pragma once
// Life tokens: every scene object and component holds one. A weak reference remembers the token it saw;
// destroying the owner bumps the slot's generation, so every reference to it reads as empty at once,
// long before (and regardless of when) the memory goes.
#include <cstdint>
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

protected:
    void kill() {
        if (isAlive()) LifeTable::release(life_);
    }

private:
    LifeId life_;
};

} // namespace engine
