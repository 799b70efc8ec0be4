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
    size_t size() const { return queue_.size(); }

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
    void push(Due d);
    void replaceFront(Due d);
    void riseFrom(size_t hole, Due d);
    void popFront();
    uint32_t store(const Call& call);
    void drop(uint32_t call);

    std::vector<Due> queue_; // a binary heap, earliest first
    std::vector<Due> deferred_;
    std::vector<Call> calls_;
    std::vector<uint32_t> freeCalls_;
    uint64_t seq_ = 0;
};

} // namespace engine
