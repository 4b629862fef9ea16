#pragma once

#include "game/units/State.h"

namespace game {

// A standing enemy that shoots: it fires at the nearest enemy of its own in its ranged band and
// never drops its target itself (the weapon drops it when the target dies). It aims through its
// weapon's target, so the look point stays at rest.
class ShootIdleState : public State {
public:
    void EnterState(Unit& owner) override;
    void ExitState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
};

} // namespace game
