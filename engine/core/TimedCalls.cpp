#include "engine/core/TimedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace engine {

namespace {

struct Later {
    template <class E> bool operator()(const E& a, const E& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
} // namespace

void TimedCalls::push(Entry e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void TimedCalls::schedule(Component& target, const MethodInfo& method, double due, double interval,
                          bool repeating) {
    push({due, seq_++, &target, target.lifeId(), &method, interval, repeating, false});
}

void TimedCalls::cancel(const Component& target, std::string_view method) {
    for (auto* list : {&heap_, &deferred_})
        for (auto& e : *list)
            if (e.target == &target && e.method->name == method) e.cancelled = true;
}

void TimedCalls::cancelAll(const Component& target) {
    for (auto* list : {&heap_, &deferred_})
        for (auto& e : *list)
            if (e.target == &target) e.cancelled = true;
}

bool TimedCalls::pending(const Component& target, std::string_view method) const {
    for (const auto* list : {&heap_, &deferred_})
        for (const auto& e : *list)
            if (!e.cancelled && e.target == &target && LifeTable::alive(e.life) && e.method->name == method)
                return true;
    return false;
}

void TimedCalls::run(double now) {
    const uint64_t firstLater = seq_;
    deferred_.clear();
    while (!heap_.empty() && heap_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.cancelled || !LifeTable::alive(e.life)) continue;
        if (e.seq >= firstLater) {
            deferred_.push_back(e);
            continue;
        }
        if (e.repeating) {
            // Rescheduled before the call, so that the method can cancel its own repetition.
            Entry next = e;
            next.due = e.due + std::max(e.interval, 0.0);
            next.seq = seq_++;
            push(next);
        }
        ComponentFault::guard(*e.target, e.method->name, [&e] { e.method->call(*e.target, Arg{}); });
    }
    for (const Entry& e : deferred_)
        push(e);
}

} // namespace engine
