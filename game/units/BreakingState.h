#pragma once

#include "engine/core/Ref.h"
#include "game/units/State.h"

namespace engine {
class Collider;
}

namespace game {

class IDestructible;

// The agent's breaking: it runs with its blade drawn and swings at what comes within reach,
// breakables first (a wall, a crate, a rope, a lever), else the nearest enemy. A swing that
// connects acts at the clip's hit moment: a breakable is broken where the ray struck it; an enemy
// loses its whole hit points in whole numbers (2.7 leaves 0.7), unless it is behind its shield
// by then. The figure refuses a swing while one is under way, so a swing lands one blow.
//
// The reach is measured from the agent's feet to the breakable's centre, while the agent stops
// `PlayerMovement::stayDistance` before an obstacle's face: the reach must go past that, or the
// agent stands before a wall for ever (the content check "breaking reach" says where it does not).
class BreakingState : public State {
public:
    static constexpr float DEFAULT_DISTANCE_TO_BREAK = 2.0f;

    void EnterState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    float distanceToBreak() const { return _distanceToBreak; }

private:
    bool InReach(const Unit& owner, const glm::vec3& point) const;
    void Break(Unit& owner, IDestructible& target);
    void Strike(Unit& owner, Unit& target);

    float _distanceToBreak = DEFAULT_DISTANCE_TO_BREAK; // metres from the owner, straight line
    engine::Ref<engine::Collider> _ownerCollider;
};

} // namespace game
