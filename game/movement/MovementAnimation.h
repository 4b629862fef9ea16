#pragma once

namespace game {

// What the movement tells the figure it moves: the run's pace and the moments of a jump and a
// fall. The unit's model controller implements it, so that the movement never needs the units
// layer above it.
class MovementAnimation {
public:
    virtual ~MovementAnimation() = default;

    virtual void SetSpeed(float speed) = 0; // the run's pace: 1 at full speed on flat road, 0 still
    virtual void StartJump() = 0;
    virtual void EndJump() = 0; // the landing
    virtual void Falling() = 0; // dropping out of the level
};

} // namespace game
