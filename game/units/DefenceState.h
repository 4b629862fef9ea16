#pragma once

#include "game/units/State.h"
#include "game/units/StateShield.h"

namespace game {

class DefenceShield;

// The agent's defence: it runs behind its shield, and ordinary hits are blocked while breaking
// ones take half (Health's defence rule).
class DefenceState : public State {
public:
    void EnterState(Unit& owner) override;
    void ExitState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    DefenceShield* shield() const { return _shield.shield(); }

private:
    StateShield _shield;
};

} // namespace game
