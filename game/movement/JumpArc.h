#pragma once

#include <glm/vec3.hpp>

namespace game {

// The arc every track jump follows: a cubic Bezier from the take-off point to a point just above
// the landing point, its two inner control points `height` straight above the ends, so the unit
// leaves and arrives steeply and passes highest in the middle.
struct JumpArc {
    static constexpr float LANDING_LIFT = 0.1f; // the arc ends this far above the landing point
    static constexpr int LENGTH_PIECES = 10;    // straight pieces the length is measured over

    glm::vec3 takeOff{0.0f};
    glm::vec3 landing{0.0f};
    float height = 0.0f;

    // The point at t, 0 at the take-off and 1 at the end of the arc (t is clamped to [0, 1]).
    glm::vec3 Point(float t) const;
    // The arc's length, as the sum of LENGTH_PIECES chords between equal steps of t: a little
    // short of the true length, which is what sets a jump's time.
    float Length() const;
};

} // namespace game
