#pragma once

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutinePromise;

// What a suspended routine is waiting for; the scheduler resumes it when that holds.
enum class RoutineWait : std::uint8_t {
    None,        // running, or about to be resumed
    NextFrame,   // the next frame's routine pass, after Update
    Seconds,     // scaled time; never ends while the time scale is 0
    RealSeconds, // unscaled time
    FixedStep,   // after the next physics step
    Until,       // a condition, checked once a frame after Update
};

namespace detail {

// One routine started on a scheduler: its innermost frame, what it waits for, and the state the
// scheduler keeps per routine while it runs. Every frame of a nested chain points at the same
// record, so that a wait in the innermost routine is seen by the scheduler. The record lives in
// the promise of the routine's outermost frame (RoutinePromise::ownTask): a resume of a routine
// that does not nest touches that one frame and the scheduler's run order, nothing else.
struct RoutineTask {
    std::coroutine_handle<RoutinePromise> leaf; // the innermost frame, resumed next
    std::coroutine_handle<RoutinePromise> root; // the outermost frame, which holds this record
    RoutineWait wait = RoutineWait::None;
    bool stopRequested = false; // stopped while on the call stack: retired when it suspends
    int running = 0;            // > 0 while on the call stack
    std::uint32_t position = 0; // its place in the scheduler's run order
    double amount = 0.0;        // seconds asked for, for Seconds and RealSeconds
    const std::function<bool()>* condition = nullptr; // for Until: lives in the waiting frame
};

} // namespace detail

// A routine: a coroutine that the world's scheduler advances at the frame phases it waits for.
// A function returning Routine may co_await NextFrame{}, Seconds{t}, RealSeconds{t},
// NextFixedStep{}, Until{condition}, or another Routine. A Routine owns its coroutine frame:
// destroying it destroys the frame and, through it, every nested routine the frame awaits.
// A Routine does nothing until it is given to RoutineScheduler::Start (or Component::StartRoutine)
// or awaited by a running routine.
class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(_handle); } // holds a frame
    bool done() const { return !_handle || _handle.done(); } // ran to its end, or empty
    Handle handle() const { return _handle; }

    // Awaiting a routine runs it at once up to its first wait; the awaiting routine resumes in
    // the same pass in which the awaited one ends. An exception escaping the awaited routine is
    // rethrown in the awaiting one.
    class Awaiter {
    public:
        explicit Awaiter(Routine& inner) : _inner(inner) {}
        bool await_ready() const noexcept { return _inner.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept;
        void await_resume() const;

    private:
        Routine& _inner; // a temporary or a local of the awaiting frame: lives across the wait
    };
    Awaiter operator co_await() & { return Awaiter(*this); }
    Awaiter operator co_await() && { return Awaiter(*this); }

private:
    Handle _handle;
};

// The promise of a routine's coroutine frame.
class RoutinePromise {
public:
    Routine get_return_object() noexcept { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; } // started by its runner

    // Hands control back to the awaiting routine, or to the scheduler for an outermost one.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle self) const noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    detail::RoutineTask* task() const { return _task; }
    void SetTask(detail::RoutineTask* task) { _task = task; }
    // The record of the routine this frame is the outermost frame of, once started.
    detail::RoutineTask& ownTask() { return _ownTask; }
    const std::exception_ptr& exception() const { return _exception; }

private:
    friend class Routine;
    detail::RoutineTask* _task = nullptr; // the started routine this frame runs in
    Routine::Handle _parent;              // the routine awaiting this one; empty if outermost
    std::exception_ptr _exception;        // what escaped the body, if anything
    detail::RoutineTask _ownTask;         // used only when this is a started routine's root
};

// Waits until the next frame's routine pass (after Update). Waiting during a frame's routine
// pass, or earlier in the frame, resumes in the following frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for this many seconds of scaled time. Under time scale 0 it does not end until the scale
// changes. Zero or less waits for the next frame.
struct Seconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for this many seconds of unscaled time, whatever the time scale.
struct RealSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until after the next physics step. Waiting in a FixedUpdate hook resumes after the step
// that follows it; waiting in the step's own routine pass resumes after the step after that.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the condition returns true. It is tested once when awaited (a condition already
// true does not wait), then once a frame after Update. An exception from the condition ends the
// routine like any other.
struct Until {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {

// Records the wait of the innermost running frame in the routine it belongs to; the scheduler
// that resumed the routine reads it as soon as control comes back to it. Inline, as are the
// waits' await_suspend below: every suspension of every routine goes through here.
inline void RecordWait(Routine::Handle routine, RoutineWait wait, double amount) noexcept {
    RoutineTask* task = routine.promise().task();
    assert(task != nullptr && "a routine waits only while a scheduler runs it");
    task->leaf = routine;
    task->wait = wait;
    task->amount = amount;
}

} // namespace detail

inline void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    detail::RecordWait(routine, RoutineWait::NextFrame, 0.0);
}

inline void Seconds::await_suspend(Routine::Handle routine) const noexcept {
    detail::RecordWait(routine, RoutineWait::Seconds, seconds);
}

inline void RealSeconds::await_suspend(Routine::Handle routine) const noexcept {
    detail::RecordWait(routine, RoutineWait::RealSeconds, seconds);
}

inline void NextFixedStep::await_suspend(Routine::Handle routine) const noexcept {
    detail::RecordWait(routine, RoutineWait::FixedStep, 0.0);
}

// The task points at the awaiter's condition: the awaiter lives in the waiting frame, and that
// frame is destroyed only after the task has stopped testing it.
inline void Until::await_suspend(Routine::Handle routine) const noexcept {
    detail::RecordWait(routine, RoutineWait::Until, 0.0);
    routine.promise().task()->condition = &condition;
}

// The key that names a started routine to its scheduler. It stays valid, and harmless, after the
// routine has ended: stopping an ended routine does nothing.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 for "no routine"; slots count from 1
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
