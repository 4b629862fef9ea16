#pragma once

#include "game/units/State.h"

namespace game {

// Standing still: the state every unit starts in (never entered) and the one the finish ends
// the agent's run with.
class IdleState : public State {
public:
    void EnterState(Unit& owner) override;
};

} // namespace game
