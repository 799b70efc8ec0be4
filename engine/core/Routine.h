#pragma once
// Routines: C++20 coroutines owned by a component. They wait for seconds, one frame, the end of the frame
// or a condition, and end with their owner (destroyed or deactivated) or when stopped by their handle.
//
//     Routine SpawnUpgradedClerks(int val) {
//         co_await nextFrame();
//         for (int i = 0; i < val; ++i) { spawn(...); co_await seconds(0.5f); }
//     }
#include "engine/core/BlockPool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: no routine
    explicit operator bool() const { return generation != 0; }
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::exception_ptr error;

        // A routine's frame is made with every start (a walk, a wait): it comes from the block pool.
        static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::release(p, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What a routine can wait for.
enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> condition;
    // A wait for the end of the frame may come with a question asked at each frame's end: the routine goes on
    // at the first end at which the answer is yes.
    bool (*ready)(const void* context) = nullptr;
    const void* context = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitRequest nextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
inline WaitRequest endOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
// The end of the first frame at which `ready(context)` holds. The question is asked without resuming the
// routine, so one that watches for something every frame costs little until it comes; it must change
// nothing. It is asked only while the routine's owner lives, and `context` must live as long.
inline WaitRequest endOfFrameWhen(bool (*ready)(const void* context), const void* context) {
    return {WaitKind::EndOfFrame, 0.0, {}, ready, context};
}
inline WaitRequest seconds(double s) {
    return {WaitKind::Seconds, s, {}};
}
// The condition should capture references or pointers only: GCC 12 may destroy a temporary made inside a
// co_await expression twice, which is harmless for trivially destructible captures and nothing else.
inline WaitRequest until(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0, std::move(condition)};
}

} // namespace engine
