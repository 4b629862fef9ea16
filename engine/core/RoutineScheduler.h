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
    // A started routine: its frames, the wait the scheduler derived, and who owns it.
    struct Entry : detail::RoutineTask {
        Routine root;
        Component* owner = nullptr; // compared by StopOwner; reached only while ownerRef lives
        Ref<Component> ownerRef;    // a routine whose owner is gone is never resumed
        double deadline = 0.0;      // clock value at which a Seconds or RealSeconds wait ends
        std::uint64_t mark = 0;     // frame (or physics step) in which the wait began
        int running = 0;            // > 0 while on the call stack
        bool stopRequested = false;
    };
    struct Slot {
        std::unique_ptr<Entry> entry; // null when free; stable while the slot list grows
        std::uint32_t generation = 1; // bumped when the routine ends, so old handles miss
    };
    // A position in the run order; stale once its slot's generation has moved on.
    struct Ordered {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Entry* Find(RoutineHandle handle) const;
    void Run(std::uint32_t index);           // resumes the routine's innermost frame once
    void Retire(std::uint32_t index);        // ends the routine and destroys its frames
    void Compact();                          // drops stale positions from the run order
    bool Ready(const Entry& entry) const;    // for the waits of the frame pass
    bool Orphaned(const Entry& entry) const; // its owner is gone without stopping it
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
