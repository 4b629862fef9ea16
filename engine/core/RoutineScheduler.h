#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// Runs the routines of one world. The world gives it the frame's clocks and calls it at the frame
// phases that routines wait for:
//   SetTimes(time, unscaledTime, frame)  at the start of every frame, after the clocks advance
//   ResumeFixedStep()                    after each physics step
//   ResumeFrame()                        after the Update hooks
//   StopOwner(component)                 when the component's object is deactivated or destroyed
//
// Routines are resumed in the order they were started. Stopping any routine, from anywhere
// (including from inside itself or another routine), and starting routines from inside a
// resumed one are safe: a stopped routine is never resumed again, and one started during a pass
// first runs up to its first wait and is then resumed by later passes only. A routine cannot be
// destroyed while it is running: stopping a routine that is on the call stack takes effect when
// it next waits or ends.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler(); // destroys every routine's frames

    // Runs the routine at once up to its first wait and keeps it if it waits. owner is the
    // component it belongs to (null for the world's own routines): the error log names its
    // object, and StopOwner ends it.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);            // nothing for an ended or empty handle
    void StopOwner(const Component* owner);     // every routine of that component
    bool IsRunning(RoutineHandle handle) const; // started and not yet ended or stopped

    void SetTimes(double time, double unscaledTime, std::uint64_t frame);
    void ResumeFixedStep(); // routines waiting for the physics step
    void ResumeFrame();     // next-frame, seconds, real-seconds and condition waits

    std::size_t Count() const { return _live; } // routines started and not yet ended

    // A wait of t seconds ends once the clock is within this much of the deadline, so that a
    // clock that adds up float frame times does not lose a whole frame to rounding.
    static constexpr double TIME_TOLERANCE = 1e-5;

private:
    // A started routine: its frames and who owns it. What a resume needs is in the routine's
    // task, in its outermost frame, and what a pass needs to decide whether to resume it is
    // copied into its place in the run order (Ordered), so that a pass touches the entry only to
    // retire a routine or test its owner.
    struct Entry {
        Routine root;
        detail::RoutineTask* task = nullptr; // in root's frame
        Component* owner = nullptr; // compared by StopOwner; reached only while ownerRef lives
        Ref<Component> ownerRef;    // a routine whose owner is gone is never resumed
        std::uint32_t index = 0;    // its slot
    };
    struct Slot {
        std::unique_ptr<Entry> entry; // null when free; stable while the slot list grows
        std::uint32_t generation = 1; // bumped when the routine ends, so old handles miss
    };
    // A routine's place in the run order, with its wait as the scheduler derived it after the
    // routine last suspended: a pass walks these in turn and touches the entry and the frame only
    // of the routines it resumes. Dense and in start order, which is the resuming order.
    struct Ordered {
        detail::RoutineTask* task; // the routine's task, in its outermost frame
        Entry* entry;              // null once the routine has ended (the place is stale)
        double deadline;           // clock value at which a Seconds or RealSeconds wait ends
        std::uint64_t mark;        // frame (or physics step) in which the wait began
        RoutineWait wait;          // the routine's wait, as of its last suspension
        bool owned;                // it has an owner, whose Ref is tested before a resume
    };

    Entry* Find(RoutineHandle handle) const;
    // Resumes the routine's innermost frame once, then retires it or records its new wait in its
    // place in the run order.
    void Run(Entry& entry, detail::RoutineTask& task);
    void End(Entry& entry);    // after Run: the routine ended or was stopped
    void Retire(Entry& entry); // ends the routine and destroys its frames
    void Compact();            // drops stale positions from the run order
    // Whether a routine waiting as its place says is due in this frame's pass. Inline: the pass
    // asks it of every routine.
    bool Ready(const Ordered& place) const {
        switch (place.wait) {
        case RoutineWait::NextFrame:
        case RoutineWait::Until:
            return _frame > place.mark; // a condition is tested by the caller
        case RoutineWait::Seconds:
            return _frame > place.mark && _time + TIME_TOLERANCE >= place.deadline;
        case RoutineWait::RealSeconds:
            return _frame > place.mark && _unscaledTime + TIME_TOLERANCE >= place.deadline;
        default:
            return false;
        }
    }
    // Its owner is gone without stopping it.
    static bool Orphaned(const Entry& entry) { return entry.owner != nullptr && !entry.ownerRef; }
    void Report(const Entry& entry, const std::exception_ptr& error) const;

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;                         // slot indices to reuse
    std::vector<Ordered> _order;                              // run order: start order
    std::unordered_map<const Component*, std::size_t> _owned; // routines per owner
    std::size_t _live = 0;
    std::size_t _stale = 0; // stale positions in _order
    double _time = 0.0;
    double _unscaledTime = 0.0;
    std::uint64_t _frame = 0;
    std::uint64_t _fixedSteps = 0; // physics-step passes begun
    bool _inPass = false;
    bool _destroying = false;
};

} // namespace engine
