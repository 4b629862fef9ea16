#pragma once

#include "engine/core/Ref.h"
#include "game/units/State.h"

namespace engine {
class Collider;
}

namespace game {

// An enemy's single melee blow: with its blade drawn it waits for the nearest enemy of its own
// to come within reach and tries one swing at it. A swing that connects hits at the clip's hit
// moment for half the target's maximum hit points, a breaking hit that a raised defence only
// halves. One attempt per entry, whether or not the ray found the target.
class BreakingIdleState : public State {
public:
    static constexpr float DEFAULT_DISTANCE_TO_BREAK = 2.0f;

    void EnterState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    float distanceToBreak() const { return _distanceToBreak; }
    bool canUpdate() const { return _canUpdate; } // the swing of this entry is still to come

private:
    void TryBlow(Unit& owner, Unit& target);

    float _distanceToBreak = DEFAULT_DISTANCE_TO_BREAK; // metres from the owner, straight line
    engine::Ref<engine::Collider> _ownerCollider;
    bool _canUpdate = true;
};

} // namespace game
