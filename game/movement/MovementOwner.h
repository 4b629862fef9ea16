#pragma once

namespace game {

// What the movement asks of the unit it belongs to before a track object takes the body over:
// whether the unit may still be carried at all. The unit implements it, so that the movement
// and its triggers never need the units layer above them; a movement without an owner (a test's
// runner) may always be carried.
class MovementOwner {
public:
    virtual ~MovementOwner() = default;

    // False once the unit is dead or its object is going away: its body then belongs to its death
    // (a ragdoll, a kinematic corpse), and a jump that made it dynamic again at the landing, or a
    // fall that played on a ragdoll, would undo that.
    virtual bool CanMove() const = 0;
};

} // namespace game
