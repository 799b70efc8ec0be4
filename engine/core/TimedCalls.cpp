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

size_t TimedCalls::Lane::dueCount(double limit) const {
    size_t end = head;
    while (end < dues.size() && dues[end].due <= limit)
        ++end;
    return end - head;
}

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

size_t TimedCalls::size() const {
    size_t n = heap_.size() + (heapDue_.size() - heapDueAt_);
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

// Due times of the heap are taken out first: a call scheduled while the others run may go to the heap's
// front, and must not be taken for one of them.
void TimedCalls::takeDueFromHeap(double limit) {
    heapDue_.clear();
    heapDueAt_ = 0;
    while (!heap_.empty() && heap_.front().due <= limit) {
        heapDue_.push_back(heap_.front());
        popHeapFront();
    }
}

void TimedCalls::fire(Due front) {
    const Call c = calls_[front.call]; // a copy: the call may schedule more and move the records
    if (c.cancelled || !LifeTable::alive(c.life)) {
        drop(front.call);
        return;
    }
    if (c.repeating)
        // Rescheduled before the call, so that the method can cancel its own repetition.
        insert({front.due + std::max(c.interval, 0.0), seq_++, front.call});
    else
        drop(front.call);
    ComponentFault::guard(*c.target, c.method->name, [&c] { c.method->call(*c.target, Arg{}); });
}

// The calls due run in order of due time, then of scheduling. What is due is counted in each lane as the
// run starts: calls scheduled meanwhile go in behind, and wait for the next run even when already due. Only
// the lanes with calls due are asked for the earliest, mostly one or two of the four.
void TimedCalls::run(double now) {
    const double limit = now + kTimeEpsilon;
    takeDueFromHeap(limit);
    struct RunEnd { // also when a call breaks the frame: the heap's calls not reached stay pending
        TimedCalls& calls;
        ~RunEnd() {
            for (size_t i = calls.heapDueAt_; i < calls.heapDue_.size(); ++i)
                calls.push(calls.heapDue_[i]);
            calls.heapDue_.clear();
            calls.heapDueAt_ = 0;
        }
    } runEnd{*this};
    size_t dueLeft[kLanes];
    for (size_t i = 0; i < kLanes; ++i)
        dueLeft[i] = lanes_[i].dueCount(limit);
    for (;;) {
        const Due* first = heapDueAt_ < heapDue_.size() ? &heapDue_[heapDueAt_] : nullptr;
        Lane* from = nullptr;
        size_t* left = nullptr;
        for (size_t i = 0; i < kLanes; ++i)
            if (dueLeft[i] > 0 && (!first || earlier(lanes_[i].front(), *first))) {
                first = &lanes_[i].front();
                from = &lanes_[i];
                left = &dueLeft[i];
            }
        if (!first) break;
        const Due front = *first;
        if (from) {
            from->popFront();
            // The next call of the same lane is mostly the next to run: its record is fetched meanwhile.
            if (--*left > 0) __builtin_prefetch(&calls_[from->front().call]);
        } else {
            ++heapDueAt_;
        }
        fire(front);
    }
}

} // namespace engine
