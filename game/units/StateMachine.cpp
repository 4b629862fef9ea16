/*
 * Swaps and ticks a unit's running behaviour. A change compares concrete types, exits the old
 * copy, then installs and enters a fresh one; a tick goes to the current copy.
 */
#include "game/units/StateMachine.h"

#include "engine/assets/Assets.h"
#include "engine/core/TypeName.h"
#include "game/units/IdleState.h"
#include "game/units/State.h"
#include "game/units/Unit.h"

namespace game {

StateMachine::StateMachine(Unit& agent) : _agent(&agent), _current(std::make_shared<IdleState>()) {}

void StateMachine::ChangeState(const State& state) {
    if (engine::SameType(*_current, state)) {
        return;
    }
    Unit* agent = _agent.get();
    if (!agent) {
        return;
    }
    std::shared_ptr<State> leaving = _current;
    leaving->ExitState(*agent);
    std::shared_ptr<State> entering = engine::Assets::Copy(state);
    // Installed before EnterState, so a hook that changes state again leaves this copy.
    _current = entering;
    entering->EnterState(*agent);
}

void StateMachine::Tick() {
    Unit* agent = _agent.get();
    if (!agent) {
        return;
    }
    std::shared_ptr<State> running = _current;
    running->UpdateState(*agent);
}

} // namespace game
