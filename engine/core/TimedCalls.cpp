#include "engine/core/TimedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace engine {

// ---- the queue: a binary heap of due times ----------------------------------------------------------------

void TimedCalls::push(Due d) {
    queue_.push_back(d);
    riseFrom(queue_.size() - 1, d);
}

// `d` goes into the hole at `hole`, rising above every later parent.
void TimedCalls::riseFrom(size_t hole, Due d) {
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!earlier(d, queue_[parent])) break;
        queue_[hole] = queue_[parent];
        hole = parent;
    }
    queue_[hole] = d;
}

// The front leaves and `d` takes its place. The hole first sinks along the earlier children to the bottom,
// then `d` rises from there: a new due time is mostly late, so it rarely rises far.
void TimedCalls::replaceFront(Due d) {
    const size_t n = queue_.size();
    size_t hole = 0;
    for (size_t child = 1; child < n; child = 2 * hole + 1) {
        if (child + 1 < n && earlier(queue_[child + 1], queue_[child])) ++child;
        queue_[hole] = queue_[child];
        hole = child;
    }
    riseFrom(hole, d);
}

void TimedCalls::popFront() {
    const Due last = queue_.back();
    queue_.pop_back();
    if (!queue_.empty()) replaceFront(last);
}

// ---- the calls ------------------------------------------------------------------------------------------

uint32_t TimedCalls::store(const Call& call) {
    if (freeCalls_.empty()) {
        calls_.push_back(call);
        return static_cast<uint32_t>(calls_.size() - 1);
    }
    const uint32_t index = freeCalls_.back();
    freeCalls_.pop_back();
    calls_[index] = call;
    return index;
}

void TimedCalls::drop(uint32_t call) {
    calls_[call].used = false;
    freeCalls_.push_back(call);
}

void TimedCalls::schedule(Component& target, const MethodInfo& method, double due, double interval,
                          bool repeating) {
    const uint32_t call = store({&target, target.lifeId(), &method, interval, repeating, false, true});
    push({due, seq_++, call});
}

void TimedCalls::cancel(const Component& target, std::string_view method) {
    for (Call& c : calls_)
        if (c.used && c.target == &target && c.method->name == method) c.cancelled = true;
}

void TimedCalls::cancelAll(const Component& target) {
    for (Call& c : calls_)
        if (c.used && c.target == &target) c.cancelled = true;
}

bool TimedCalls::pending(const Component& target, std::string_view method) const {
    for (const Call& c : calls_)
        if (c.used && !c.cancelled && c.target == &target && LifeTable::alive(c.life) &&
            c.method->name == method)
            return true;
    return false;
}

void TimedCalls::run(double now) {
    const uint64_t firstLater = seq_;
    deferred_.clear();
    while (!queue_.empty() && queue_.front().due <= now + kTimeEpsilon) {
        const Due front = queue_.front();
        const Call c = calls_[front.call]; // a copy: the call may schedule more and move the records
        if (c.cancelled || !LifeTable::alive(c.life)) {
            popFront();
            drop(front.call);
            continue;
        }
        if (front.seq >= firstLater) {
            popFront();
            deferred_.push_back(front);
            continue;
        }
        if (c.repeating) {
            // Rescheduled before the call, so that the method can cancel its own repetition.
            replaceFront({front.due + std::max(c.interval, 0.0), seq_++, front.call});
        } else {
            popFront();
            drop(front.call);
        }
        ComponentFault::guard(*c.target, c.method->name, [&c] { c.method->call(*c.target, Arg{}); });
    }
    for (const Due& d : deferred_)
        push(d);
}

} // namespace engine
