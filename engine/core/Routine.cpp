#include "engine/core/Routine.h"

#include <cassert>

namespace engine {

namespace {

// Records the wait of the innermost running frame in the routine it belongs to. The scheduler
// that resumed the routine reads it as soon as control comes back to it.
void RecordWait(Routine::Handle routine, RoutineWait wait, double amount) {
    detail::RoutineTask* task = routine.promise().task();
    assert(task != nullptr && "a routine waits only while a scheduler runs it");
    task->leaf = routine;
    task->wait = wait;
    task->amount = amount;
}

} // namespace

// Destroys the frame this routine holds, if any, before taking the other's.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

// Destroys the frame; its locals, including any routine it was awaiting, go with it.
Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

// Binds the awaited routine to the awaiting one's task and runs it at once (symmetric transfer).
std::coroutine_handle<>
Routine::Awaiter::await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept {
    RoutinePromise& inner = _inner._handle.promise();
    inner._task = outer.promise()._task;
    inner._parent = outer;
    return _inner._handle;
}

// Passes on what escaped the awaited routine.
void Routine::Awaiter::await_resume() const {
    if (_inner._handle && _inner._handle.promise()._exception) {
        std::rethrow_exception(_inner._handle.promise()._exception);
    }
}

// An awaited routine gives control straight back to its awaiter; an outermost one to whoever
// resumed it (the scheduler), which then sees it done.
std::coroutine_handle<>
RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle self) const noexcept {
    Routine::Handle parent = self.promise()._parent;
    if (parent) {
        return parent;
    }
    return std::noop_coroutine();
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    RecordWait(routine, RoutineWait::NextFrame, 0.0);
}

void Seconds::await_suspend(Routine::Handle routine) const noexcept {
    RecordWait(routine, RoutineWait::Seconds, seconds);
}

void RealSeconds::await_suspend(Routine::Handle routine) const noexcept {
    RecordWait(routine, RoutineWait::RealSeconds, seconds);
}

void NextFixedStep::await_suspend(Routine::Handle routine) const noexcept {
    RecordWait(routine, RoutineWait::FixedStep, 0.0);
}

// The task points at the awaiter's condition: the awaiter lives in the waiting frame, and that
// frame is destroyed only after the task has stopped testing it.
void Until::await_suspend(Routine::Handle routine) const noexcept {
    RecordWait(routine, RoutineWait::Until, 0.0);
    routine.promise().task()->condition = &condition;
}

} // namespace engine
