#pragma once

#include "engine/core/Ref.h"
#include "game/units/State.h"

namespace game {

// An enemy that stands and fires one blast at the nearest enemy of its own that comes within
// `shootRange` along the track. The blast is the weapon's secondary shot, a visible spray that
// carries no damage; the hit itself is dealt directly, half the target's maximum hit points as
// a breaking hit, whether or not the weapon could fire (it may still be in its pause). One blast
// per entry into the state.
class ShotgunState : public State {
public:
    void EnterState(Unit& owner) override;
    void ExitState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    float shootRange() const { return _shootRange; }
    bool shooted() const { return _shooted; } // this entry's blast has gone

private:
    void Blast(Unit& owner, Unit& target);

    float _shootRange = 0.0f; // metres along the track (z), either way
    bool _shooted = false;
    engine::Ref<Unit> _owner;
};

} // namespace game
