#pragma once

#include "game/units/State.h"
#include "game/units/StateShield.h"

namespace game {

class DefenceShield;

// An enemy standing behind its shield. Its hit points are not protected by a damage rule: the
// shield stops projectiles, and the agent's melee leaves units in this state alone.
class DefenceIdleState : public State {
public:
    void EnterState(Unit& owner) override;
    void ExitState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    DefenceShield* shield() const { return _shield.shield(); }

private:
    StateShield _shield;
};

} // namespace game
