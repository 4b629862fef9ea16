#pragma once

#include "game/units/State.h"

namespace game {

class ITarget;

// The agent's shooting: it runs, and while automatic fire is on it aims at the nearest enemy or
// level dummy in its ranged band and fires as often as the weapon allows. Between an enemy and
// a dummy it takes the one nearer ahead (smaller z offset) when that one is in range.
class ShootState : public State {
public:
    // The finish turns automatic fire off: the agent keeps running and aiming is left to it.
    void SetAutoFire(bool on) { _autoFire = on; }
    bool autoFire() const { return _autoFire; }

    void EnterState(Unit& owner) override;
    void ExitState(Unit& owner) override;
    void UpdateState(Unit& owner) override;

private:
    static void AimAndFire(Unit& owner, ITarget& target);
    static void DropTarget(Unit& owner);

    bool _autoFire = true; // turned on at every entry
};

} // namespace game
