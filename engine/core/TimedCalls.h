#pragma once
// TimedCalls: calls of a component's registered methods by name, once after a delay or repeatedly at an
// interval. Calls of a destroyed component never run; cancelling by name cancels every pending call of
// that name on that component.
#include "engine/core/Life.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct MethodInfo;

class TimedCalls {
public:
    void schedule(Component& target, const MethodInfo& method, double due, double interval, bool repeating);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view method) const;
    size_t size() const;

    // Runs every call due by `now`, in order of due time, then of scheduling. Calls scheduled while this
    // runs wait for the next frame even when already due.
    void run(double now);

private:
    // What to call; a repeating call keeps its record from one firing to the next.
    struct Call {
        Component* target = nullptr;
        LifeId life;
        const MethodInfo* method = nullptr;
        double interval = 0.0;
        bool repeating = false;
        bool cancelled = false;
        bool used = false;
    };
    // When: the queue holds only these, so that reordering it moves little.
    struct Due {
        double due;
        uint64_t seq;
        uint32_t call;
    };
    static bool earlier(const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; }

    // Calls that repeat at one interval, or are made after one delay, come due in the order they are
    // scheduled. Such a run is kept in a lane, first in first out, which stays in order at no cost; only a
    // due time that fits no lane goes to the heap.
    struct Lane {
        std::vector<Due> dues;
        size_t head = 0;
        bool empty() const { return head == dues.size(); }
        const Due& front() const { return dues[head]; }
        // How many due times from the head are due by `limit`.
        size_t dueCount(double limit) const;
        void popFront();
    };
    static constexpr size_t kLanes = 4;

    void insert(Due d);
    void push(Due d);
    void riseFrom(size_t hole, Due d);
    void popHeapFront();
    void takeDueFromHeap(double limit);
    void fire(Due front);
    uint32_t store(const Call& call);
    void drop(uint32_t call);

    Lane lanes_[kLanes];
    std::vector<Due> heap_;    // a binary heap, earliest first, of the due times no lane takes
    std::vector<Due> heapDue_; // the heap's due times a run takes out as it starts, in order
    size_t heapDueAt_ = 0;     // the next of them to call
    std::vector<Call> calls_;
    std::vector<uint32_t> freeCalls_;
    uint64_t seq_ = 0;
};

} // namespace engine
