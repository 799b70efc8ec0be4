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
    size_t size() const { return heap_.size(); }

    // Runs every call due by `now`, in order of due time, then of scheduling. Calls scheduled while this
    // runs wait for the next frame even when already due.
    void run(double now);

private:
    struct Entry {
        double due;
        uint64_t seq;
        Component* target;
        LifeId life;
        const MethodInfo* method;
        double interval;
        bool repeating;
        bool cancelled;
    };
    void push(Entry e);

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;
    uint64_t seq_ = 0;
};

} // namespace engine
