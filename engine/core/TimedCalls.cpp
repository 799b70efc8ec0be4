#include "engine/core/TimedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace engine {

// ---- the heap: due times that fit no lane ----------------------------------------------------------------

void TimedCalls::push(Due d) {
    heap_.push_back(d);
    riseFrom(heap_.size() - 1, d);
}

// `d` goes into the hole at `hole`, rising above every later parent.
void TimedCalls::riseFrom(size_t hole, Due d) {
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!earlier(d, heap_[parent])) break;
        heap_[hole] = heap_[parent];
        hole = parent;
    }
    heap_[hole] = d;
}

// The hole the front leaves sinks along the earlier children to the bottom, and the last due time rises
// from there: it is mostly late, so it rarely rises far.
void TimedCalls::popHeapFront() {
    const Due last = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    if (n == 0) return;
    size_t hole = 0;
    for (size_t child = 1; child < n; child = 2 * hole + 1) {
        if (child + 1 < n && earlier(heap_[child + 1], heap_[child])) ++child;
        heap_[hole] = heap_[child];
        hole = child;
    }
    riseFrom(hole, last);
}

// ---- the lanes ------------------------------------------------------------------------------------------

void TimedCalls::Lane::popFront() {
    ++head;
    if (head == dues.size()) {
        dues.clear();
        head = 0;
    } else if (head >= 64 && 2 * head >= dues.size()) {
        // A lane that never runs dry is moved up now and then, so that it does not grow for good.
        dues.erase(dues.begin(), dues.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
}

// The lane whose last due time is the latest still before `d` keeps the runs apart: a call repeating every
// second is not put behind one made two seconds on, which would close that lane to the next one-second call.
// A lane left empty takes `d` only when no other does. Inlined where it is called: a due time handed over
// through memory was written in parts and read back whole, which made every rescheduling wait on it.
[[gnu::always_inline]] inline void TimedCalls::insert(Due d) {
    Lane* best = nullptr;
    Lane* idle = nullptr;
    for (Lane& lane : lanes_) {
        if (lane.empty()) {
            if (!idle) idle = &lane;
        } else if (earlier(lane.dues.back(), d) && (!best || earlier(best->dues.back(), lane.dues.back()))) {
            best = &lane;
        }
    }
    if (!best) best = idle;
    if (best)
        best->dues.push_back(d);
    else
        push(d);
}

int TimedCalls::earliestSource() const {
    int source = heap_.empty() ? kNone : kHeap;
    for (int i = 0; i < static_cast<int>(kLanes); ++i)
        if (!lanes_[i].empty() && (source == kNone || earlier(lanes_[i].front(), frontOf(source))))
            source = i;
    return source;
}

void TimedCalls::popFrontOf(int source) {
    if (source == kHeap)
        popHeapFront();
    else
        lanes_[source].popFront();
}

size_t TimedCalls::size() const {
    size_t n = heap_.size();
    for (const Lane& lane : lanes_)
        n += lane.dues.size() - lane.head;
    return n;
}

// ---- the calls ------------------------------------------------------------------------------------------

[[gnu::always_inline]] inline uint32_t TimedCalls::store(const Call& call) {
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
    insert({due, seq_++, call});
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
    for (int source = earliestSource(); source != kNone && frontOf(source).due <= now + kTimeEpsilon;
         source = earliestSource()) {
        const Due front = frontOf(source);
        popFrontOf(source);
        // The next call of the same lane is mostly the next to run: its record is fetched while this one
        // runs.
        if (source != kHeap && !lanes_[source].empty())
            __builtin_prefetch(&calls_[lanes_[source].front().call]);
        const Call c = calls_[front.call]; // a copy: the call may schedule more and move the records
        if (c.cancelled || !LifeTable::alive(c.life)) {
            drop(front.call);
            continue;
        }
        if (front.seq >= firstLater) {
            deferred_.push_back(front);
            continue;
        }
        if (c.repeating)
            // Rescheduled before the call, so that the method can cancel its own repetition.
            insert({front.due + std::max(c.interval, 0.0), seq_++, front.call});
        else
            drop(front.call);
        ComponentFault::guard(*c.target, c.method->name, [&c] { c.method->call(*c.target, Arg{}); });
    }
    for (const Due& d : deferred_)
        insert(d);
}

} // namespace engine
