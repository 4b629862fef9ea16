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
        if (_slots[i].entry) {
            Retire(i);
        }
    }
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
    entry->leaf = entry->root.handle();
    entry->root.handle().promise().SetTask(entry.get());
    Slot& slot = _slots[index];
    slot.entry = std::move(entry);
    RoutineHandle handle{index, slot.generation};
    _order.push_back({index, slot.generation});
    ++_live;
    if (owner != nullptr) {
        ++_owned[owner];
    }
    Run(index);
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
    return entry != nullptr && !entry->stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr || _destroying) {
        return;
    }
    if (entry->running > 0) {
        entry->stopRequested = true;
        return;
    }
    Retire(handle.index);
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
        if (entry->running > 0) {
            entry->stopRequested = true;
        } else {
            Retire(i);
        }
    }
}

void RoutineScheduler::SetTimes(double time, double unscaledTime, std::uint64_t frame) {
    _time = time;
    _unscaledTime = unscaledTime;
    _frame = frame;
}

// Resumes the innermost frame, then either retires the routine (ended, failed or stopped while
// running) or turns its new wait into a deadline and a mark.
void RoutineScheduler::Run(std::uint32_t index) {
    // The entry is heap-held: it stays put while the routine starts others and _slots grows.
    Entry* entry = _slots[index].entry.get();
    entry->wait = RoutineWait::None;
    entry->condition = nullptr;
    ++entry->running;
    entry->leaf.resume();
    --entry->running;
    if (entry->root.done()) {
        if (const std::exception_ptr& error = entry->root.handle().promise().exception()) {
            Report(*entry, error);
        }
        Retire(index);
        return;
    }
    if (entry->stopRequested) {
        Retire(index);
        return;
    }
    switch (entry->wait) {
    case RoutineWait::Seconds:
        entry->deadline = _time + entry->amount;
        entry->mark = _frame;
        break;
    case RoutineWait::RealSeconds:
        entry->deadline = _unscaledTime + entry->amount;
        entry->mark = _frame;
        break;
    case RoutineWait::FixedStep:
        entry->mark = _fixedSteps;
        break;
    default:
        entry->mark = _frame;
        break;
    }
}

void RoutineScheduler::Retire(std::uint32_t index) {
    Slot& slot = _slots[index];
    std::unique_ptr<Entry> entry = std::move(slot.entry);
    ++slot.generation;
    if (slot.generation == 0) {
        slot.generation = 1; // 0 means "no routine" in a handle
    }
    _free.push_back(index);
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
    for (const Ordered& position : _order) {
        const Slot& slot = _slots[position.index];
        if (slot.entry && slot.generation == position.generation) {
            _order[kept++] = position;
        }
    }
    _order.resize(kept);
    _stale = 0;
}

bool RoutineScheduler::Ready(const Entry& entry) const {
    if (_frame <= entry.mark) {
        return false; // waits begun in this frame end in a later one
    }
    switch (entry.wait) {
    case RoutineWait::NextFrame:
    case RoutineWait::Until:
        return true; // a condition is tested by the caller
    case RoutineWait::Seconds:
        return _time + TIME_TOLERANCE >= entry.deadline;
    case RoutineWait::RealSeconds:
        return _unscaledTime + TIME_TOLERANCE >= entry.deadline;
    default:
        return false;
    }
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
        const Ordered position = _order[i];
        const Slot& slot = _slots[position.index];
        const Entry* entry = slot.entry.get();
        if (entry == nullptr || slot.generation != position.generation) {
            continue;
        }
        if (entry->wait == RoutineWait::FixedStep && entry->mark < _fixedSteps) {
            if (Orphaned(*entry)) {
                Retire(position.index);
                continue;
            }
            Run(position.index);
        }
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
        const Ordered position = _order[i];
        const Slot& slot = _slots[position.index];
        Entry* entry = slot.entry.get();
        if (entry == nullptr || slot.generation != position.generation || !Ready(*entry)) {
            continue;
        }
        if (Orphaned(*entry)) {
            Retire(position.index);
            continue;
        }
        if (entry->wait == RoutineWait::Until) {
            // The condition lives in the frame: keep the frame alive while it runs, even if the
            // condition stops its own routine.
            bool met = false;
            ++entry->running;
            try {
                met = (*entry->condition)();
            } catch (...) {
                Report(*entry, std::current_exception());
                entry->stopRequested = true;
            }
            --entry->running;
            if (entry->stopRequested) {
                Retire(position.index);
                continue;
            }
            if (!met) {
                continue;
            }
        }
        Run(position.index);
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

// The world stops a component's routines when it goes; this guards against an owner freed some
// other way, so that no routine runs on behalf of a dead component.
bool RoutineScheduler::Orphaned(const Entry& entry) const {
    return entry.owner != nullptr && !entry.ownerRef;
}

} // namespace engine
