#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <string>

namespace engine {

namespace {

// The text of an exception that escaped a routine.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

// Retires every routine; frames destroyed on the way may stop or start routines, which the
// flag turns into no-ops.
RoutineScheduler::~RoutineScheduler() {
    _destroying = true;
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (Entry* entry = _slots[i].entry.get()) {
            Retire(*entry);
        }
    }
}

// Resumes the innermost frame, then either retires the routine (ended, failed or stopped while
// running) or turns its new wait into a deadline and a mark in its place in the run order.
// Inline into the passes: this is the whole cost of a resume beside the routine's own body.
inline void RoutineScheduler::Run(Entry& entry, detail::RoutineTask& task) {
    // The task lives in the outermost frame, which stays put until the routine is retired.
    task.wait = RoutineWait::None;
    task.condition = nullptr;
    ++task.running;
    task.leaf.resume();
    --task.running;
    if (task.root.done() || task.stopRequested) [[unlikely]] {
        End(entry);
        return;
    }
    // Read the place afresh: routines started meanwhile may have moved the run order, and a
    // compaction outside a pass may have moved this routine's place in it.
    Ordered& place = _order[task.position];
    place.wait = task.wait;
    if (task.wait == RoutineWait::NextFrame) [[likely]] {
        place.mark = _frame;
        return;
    }
    switch (task.wait) {
    case RoutineWait::Seconds:
        place.deadline = _time + task.amount;
        place.mark = _frame;
        break;
    case RoutineWait::RealSeconds:
        place.deadline = _unscaledTime + task.amount;
        place.mark = _frame;
        break;
    case RoutineWait::FixedStep:
        place.mark = _fixedSteps;
        break;
    default:
        place.mark = _frame;
        break;
    }
}

// A routine that ran to its end (reporting what escaped it) or was stopped while it ran.
void RoutineScheduler::End(Entry& entry) {
    if (entry.root.done()) {
        if (const std::exception_ptr& error = entry.root.handle().promise().exception()) {
            Report(entry, error);
        }
    }
    Retire(entry);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine || routine.done() || _destroying) {
        return {};
    }
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    auto entry = std::make_unique<Entry>();
    entry->root = std::move(routine);
    entry->owner = owner;
    entry->ownerRef = Ref<Component>(owner);
    entry->index = index;
    detail::RoutineTask& task = entry->root.handle().promise().ownTask();
    task.leaf = entry->root.handle();
    task.root = entry->root.handle();
    task.position = static_cast<std::uint32_t>(_order.size());
    entry->task = &task;
    entry->root.handle().promise().SetTask(&task);
    Entry& started = *entry;
    Slot& slot = _slots[index];
    slot.entry = std::move(entry);
    RoutineHandle handle{index, slot.generation};
    _order.push_back({&task, &started, 0.0, 0, RoutineWait::None, owner != nullptr});
    ++_live;
    if (owner != nullptr) {
        ++_owned[owner];
    }
    Run(started, task);
    return handle;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle || handle.index >= _slots.size()) {
        return nullptr;
    }
    const Slot& slot = _slots[handle.index];
    return slot.generation == handle.generation ? slot.entry.get() : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle);
    return entry != nullptr && !entry->task->stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr || _destroying) {
        return;
    }
    if (entry->task->running > 0) {
        entry->task->stopRequested = true;
        return;
    }
    Retire(*entry);
}

void RoutineScheduler::StopOwner(const Component* owner) {
    if (owner == nullptr || _destroying) {
        return;
    }
    auto owned = _owned.find(owner);
    if (owned == _owned.end()) {
        return;
    }
    // Retiring destroys frames, whose locals may start or stop routines: index, don't iterate.
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        Entry* entry = _slots[i].entry.get();
        if (entry == nullptr || entry->owner != owner) {
            continue;
        }
        if (entry->task->running > 0) {
            entry->task->stopRequested = true;
        } else {
            Retire(*entry);
        }
    }
}

void RoutineScheduler::SetTimes(double time, double unscaledTime, std::uint64_t frame) {
    _time = time;
    _unscaledTime = unscaledTime;
    _frame = frame;
}

void RoutineScheduler::Retire(Entry& retired) {
    Slot& slot = _slots[retired.index];
    std::unique_ptr<Entry> entry = std::move(slot.entry);
    ++slot.generation;
    if (slot.generation == 0) {
        slot.generation = 1; // 0 means "no routine" in a handle
    }
    _free.push_back(entry->index);
    Ordered& place = _order[entry->task->position];
    place.entry = nullptr;
    place.task = nullptr;
    place.wait = RoutineWait::None;
    --_live;
    ++_stale;
    if (entry->owner != nullptr) {
        auto owned = _owned.find(entry->owner);
        if (owned != _owned.end() && --owned->second == 0) {
            _owned.erase(owned);
        }
    }
    // The frames go last, when the scheduler is consistent again: their locals may call back.
    entry.reset();
    if (!_inPass && _stale > 64 && _stale > _order.size() / 2) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    std::size_t kept = 0;
    for (const Ordered& place : _order) {
        if (place.entry != nullptr) {
            place.task->position = static_cast<std::uint32_t>(kept);
            _order[kept++] = place;
        }
    }
    _order.resize(kept);
    _stale = 0;
}

void RoutineScheduler::ResumeFixedStep() {
    if (_inPass) {
        Log::Error("Routines: a routine pass was started from inside another; ignored");
        return;
    }
    _inPass = true;
    ++_fixedSteps;
    // Routines started during the pass are appended past the end seen here.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Ordered& place = _order[i];
        if (place.wait != RoutineWait::FixedStep || place.mark >= _fixedSteps) {
            continue; // also every stale place, whose wait is None
        }
        Entry& entry = *place.entry;
        if (place.owned && Orphaned(entry)) {
            Retire(entry);
            continue;
        }
        Run(entry, *place.task);
    }
    _inPass = false;
    if (_stale > 0) {
        Compact();
    }
}

void RoutineScheduler::ResumeFrame() {
    if (_inPass) {
        Log::Error("Routines: a routine pass was started from inside another; ignored");
        return;
    }
    _inPass = true;
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A routine or condition may start others and so move _order: the place is read only
        // before either runs.
        const Ordered& place = _order[i];
        // The common case first: a routine of the world waiting for the next frame.
        if (place.wait == RoutineWait::NextFrame && _frame > place.mark && !place.owned) {
            Run(*place.entry, *place.task);
            continue;
        }
        if (!Ready(place)) {
            continue; // also every stale place, whose wait is None
        }
        Entry& entry = *place.entry;
        detail::RoutineTask& task = *place.task;
        if (place.owned && Orphaned(entry)) {
            Retire(entry);
            continue;
        }
        if (place.wait == RoutineWait::Until) {
            // The condition lives in the frame: keep the frame alive while it runs, even if the
            // condition stops its own routine.
            bool met = false;
            ++task.running;
            try {
                met = (*task.condition)();
            } catch (...) {
                Report(entry, std::current_exception());
                task.stopRequested = true;
            }
            --task.running;
            if (task.stopRequested) {
                Retire(entry);
                continue;
            }
            if (!met) {
                continue;
            }
        }
        Run(entry, task);
    }
    _inPass = false;
    if (_stale > 0) {
        Compact();
    }
}

// Names the component and its object as the world's hook errors do.
void RoutineScheduler::Report(const Entry& entry, const std::exception_ptr& error) const {
    std::string owner = "of the world";
    if (const Component* component = entry.ownerRef.get()) {
        owner = "of " + TypeNameOf(*component) + " on \"" + component->gameObject().path() + "\"";
    } else if (entry.owner != nullptr) {
        owner = "of a destroyed component";
    }
    Log::Error("Routine " + owner + " failed: " + Describe(error));
}

} // namespace engine
