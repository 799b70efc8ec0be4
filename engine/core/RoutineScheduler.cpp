/*
 * Runs coroutines in numbered slots and resumes them when what they wait for comes. start runs a
 * routine up to its first wait, whose await_suspend calls suspend, and that files a slot and
 * generation in the list for its kind of wait. resumeFrameWaits and resumeEndOfFrame go through
 * those lists and call resume, while finish destroys the coroutine and frees the slot. Stopping a
 * waiting routine leaves its list entry behind; the raised generation makes a later pass skip it.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/TimeEpsilon.h"

#include <algorithm>

namespace engine {

namespace {

bool later(const auto& a, const auto& b) {
    // The standard heap puts the largest in front, so ordering by later puts the earliest due
    // there; equal times go in the order they were begun.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
} // namespace

void WaitRequest::await_suspend(Routine::Handle h) {
    h.promise().scheduler->suspend(h.promise().slot, *this);
}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].live) finish(i);
    nextFrame_.clear();
    endOfFrame_.clear();
    until_.clear();
    timed_.clear();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        owners_.push_back(nullptr);
    }
    Record& r = records_[slot];
    r.handle = h;
    r.owner = &owner;
    owners_[slot] = &owner;
    r.ownerLife = owner.lifeId();
    r.live = true;
    r.cancelled = false;
    r.wait = WaitKind::None;
    // Set before the first resume, because await_suspend reads both from the promise.
    h.promise().scheduler = this;
    h.promise().slot = slot;
    // Taken before resume: a routine that ends at once raises the generation, and the returned
    // handle is then already stale.
    const RoutineHandle handle{slot, r.generation};
    resume(slot);
    return handle;
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    return handle.index < records_.size() && records_[handle.index].live &&
           records_[handle.index].generation == handle.generation && !records_[handle.index].cancelled;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!isRunning(handle)) return;
    Record& r = records_[handle.index];
    // A coroutine must not be destroyed while it runs, as when it stops itself, so it is marked
    // and resume finishes it afterwards.
    if (r.running)
        r.cancelled = true; // ends when it next gives control back
    else
        finish(handle.index);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (uint32_t i = 0; i < owners_.size(); ++i) {
        if (owners_[i] != &owner) continue;
        Record& r = records_[i];
        if (!r.live || r.cancelled) continue;
        if (r.running)
            r.cancelled = true;
        else
            finish(i);
    }
}

void RoutineScheduler::finish(uint32_t slot) {
    Record& r = records_[slot];
    if (r.handle) r.handle.destroy();
    r.handle = {};
    r.condition = nullptr;
    r.ready = nullptr;
    r.readyContext = nullptr;
    r.live = false;
    r.cancelled = false;
    r.wait = WaitKind::None;
    r.owner = nullptr;
    owners_[slot] = nullptr;
    // Handles and list entries for the old run no longer match; 0 is skipped on wrap-around
    // because it means no routine.
    if (++r.generation == 0) r.generation = 1;
    free_.push_back(slot);
}

void RoutineScheduler::resume(uint32_t slot) {
    {
        Record& r = records_[slot];
        if (ownerGone(r) || r.cancelled) {
            finish(slot);
            return;
        }
        r.running = true;
        r.wait = WaitKind::None;
    }
    Routine::Handle h = records_[slot].handle;
    h.resume(); // may start other routines: records_ can grow, so look the record up again below
    Record& r = records_[slot];
    r.running = false;
    if (h.done()) {
        // Copied out first, because finish destroys the promise that holds it.
        std::exception_ptr error = h.promise().error;
        // The owner may have been destroyed while the routine ran, so its pointer is used just
        // while its life id is alive.
        const Component* owner = LifeTable::alive(r.ownerLife) ? r.owner : nullptr;
        finish(slot);
        if (error && owner) ComponentFault::rethrow(*owner, "a routine", error);
        if (error) std::rethrow_exception(error);
    } else if (r.cancelled || ownerGone(r)) {
        finish(slot);
    }
}

void RoutineScheduler::suspend(uint32_t slot, WaitRequest& request) {
    Record& r = records_[slot];
    r.wait = request.kind;
    r.stamp = frame_;
    r.ready = request.ready;
    r.readyContext = request.context;
    const Entry e{slot, r.generation};
    switch (request.kind) {
    case WaitKind::NextFrame:
        nextFrame_.push_back(e);
        break;
    case WaitKind::EndOfFrame:
        endOfFrame_.push_back(e);
        break;
    case WaitKind::Until:
        r.condition = std::move(request.condition);
        until_.push_back(e);
        break;
    case WaitKind::Seconds: {
        // `frame_` time is kept by resumeFrameWaits; a wait started between frames counts from the last one.
        timed_.push_back({lastNow_ + request.seconds, seq_++, slot, r.generation});
        std::push_heap(timed_.begin(), timed_.end(),
                       [](const Timed& a, const Timed& b) { return later(a, b); });
        break;
    }
    case WaitKind::None:
        nextFrame_.push_back(e);
        break;
    }
}

bool RoutineScheduler::current(const Entry& e) const {
    const Record& r = records_[e.slot];
    return r.live && r.generation == e.generation;
}

void RoutineScheduler::resumeFrameWaits(double now, uint64_t frame) {
    frame_ = frame;
    lastNow_ = now;

    // Swapping leaves nextFrame_ empty for waits begun during the pass, so the loop does not walk
    // a list that grows.
    scratch_.swap(nextFrame_);
    for (const Entry& e : scratch_) {
        if (!current(e)) continue;
        // A wait begun in frame 7 goes on in frame 8, and stays put if frame 7 is passed in again.
        if (records_[e.slot].stamp >= frame)
            nextFrame_.push_back(e); // began this frame: the next one
        else
            resume(e.slot);
    }
    scratch_.clear();

    // Waits begun during this pass (a zero wait, say) are due at the next frame, never in this one.
    auto cmp = [](const Timed& a, const Timed& b) { return later(a, b); };
    const uint64_t firstLater = seq_;
    while (!timed_.empty() && timed_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(timed_.begin(), timed_.end(), cmp);
        const Timed t = timed_.back();
        timed_.pop_back();
        if (t.seq >= firstLater) {
            // Put back into the heap at once, a zero wait would come up again and the loop would
            // not end.
            deferredTimed_.push_back(t);
            continue;
        }
        if (current({t.slot, t.generation})) resume(t.slot);
    }
    for (const Timed& t : deferredTimed_) {
        timed_.push_back(t);
        std::push_heap(timed_.begin(), timed_.end(), cmp);
    }
    deferredTimed_.clear();

    // Until waits begun by routines resumed above are already in this list, so their condition is
    // first asked in this same call.
    scratch_.swap(until_);
    for (const Entry& e : scratch_) {
        if (!current(e)) continue;
        Record& r = records_[e.slot];
        // Checked before the condition, which may refer to the owner.
        if (ownerGone(r)) {
            finish(e.slot);
            continue;
        }
        if (r.condition && r.condition()) {
            records_[e.slot].condition = nullptr;
            resume(e.slot);
        } else {
            until_.push_back(e);
        }
    }
    scratch_.clear();
}

// A routine whose answer is still no keeps its place in the line, just as if it had been resumed and had
// waited again at once. One whose owner is gone is resumed, which ends it, as it always was.
bool RoutineScheduler::stillWaiting(const Record& r) const {
    return r.ready && !r.cancelled && !ownerGone(r) && !r.ready(r.readyContext);
}

void RoutineScheduler::resumeEndOfFrame(uint64_t frame) {
    frame_ = frame;
    // Waits begun by a routine resumed here go to the emptied list and so last until the next end
    // of frame.
    scratch_.swap(endOfFrame_);
    for (const Entry& e : scratch_) {
        if (!current(e)) continue;
        if (stillWaiting(records_[e.slot]))
            endOfFrame_.push_back(e);
        else
            resume(e.slot);
    }
    scratch_.clear();
}

} // namespace engine
