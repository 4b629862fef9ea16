#pragma once

#include "engine/core/Ref.h"

#include <memory>

namespace game {

class State;
class Unit;

// Runs one behaviour of a unit at a time. It starts with a newly made idle state that is never
// entered. A change to a state of the kind already running is ignored (the running copy keeps
// its timers and flags); any other change exits the running copy, drops it and enters a fresh
// copy of the requested state.
class StateMachine {
public:
    explicit StateMachine(Unit& agent);

    State& CurrentState() const { return *_current; } // the running copy
    void ChangeState(const State& state);
    // One physics tick of the running state.
    void Tick();

private:
    engine::Ref<Unit> _agent;
    // Shared so that a state whose hook changes the state again stays alive until it returns.
    std::shared_ptr<State> _current;
};

} // namespace game
