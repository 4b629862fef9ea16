#include "engine/core/Routine.h"

namespace engine {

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

} // namespace engine
