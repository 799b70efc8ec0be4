#pragma once
// RoutineScheduler: keeps every live routine, resumes it when what it waits for has come, and ends it
// with its owner. Records are reused, so a routine that loops allocates nothing per resume.
#include "engine/core/Life.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    void clear(); // ends every routine
    size_t liveCount() const { return records_.size() - free_.size(); }

    // Frame phases: waits for a frame, for seconds and for conditions; then, after drawing, the
    // waits for the end of the frame.
    void resumeFrameWaits(double now, uint64_t frame);
    void resumeEndOfFrame(uint64_t frame);
    // The clock that waits for seconds count from; the scene sets it as each frame begins.
    void setNow(double now, uint64_t frame) {
        lastNow_ = now;
        frame_ = frame;
    }

    // Called by a routine's co_await.
    void suspend(uint32_t slot, WaitRequest& request);

private:
    struct Record {
        Routine::Handle handle;
        const Component* owner = nullptr;
        LifeId ownerLife;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool cancelled = false;
        WaitKind wait = WaitKind::None;
        uint64_t stamp = 0; // frame in which the wait began
        std::function<bool()> condition;
        bool (*ready)(const void*) = nullptr; // asked before a wait for the end of the frame is over
        const void* readyContext = nullptr;
    };
    struct Timed {
        double due;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    void resume(uint32_t slot);
    void finish(uint32_t slot);
    bool current(const Entry& e) const;
    bool stillWaiting(const Record& r) const;
    bool ownerGone(const Record& r) const { return !LifeTable::alive(r.ownerLife); }

    std::vector<Record> records_;
    // The owner of each live record by slot, null for a free one: ending an owner's routines, which every
    // component's destruction asks for, looks through these instead of the whole records.
    std::vector<const Component*> owners_;
    std::vector<uint32_t> free_;
    std::vector<Entry> nextFrame_, endOfFrame_, until_, scratch_;
    std::vector<Timed> timed_; // a min-heap on (due, seq)
    std::vector<Timed> deferredTimed_;
    uint64_t seq_ = 0;
    uint64_t frame_ = 0;
    double lastNow_ = 0.0;
};

} // namespace engine
