/*
 * Evaluates a jump's curve and estimates its length by sampling that same curve.
 */
#include "game/movement/JumpArc.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

// The inner points pull the arc up without it reaching them: at t = 0.5 the weights are 1/8, 3/8,
// 3/8, 1/8, so height 2 between ends at y 0 gives 1.55.
glm::vec3 JumpArc::Point(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 up(0.0f, height, 0.0f);
    const glm::vec3 p0 = takeOff;
    const glm::vec3 p3 = landing + glm::vec3(0.0f, LANDING_LIFT, 0.0f);
    const glm::vec3 p1 = p0 + up;
    const glm::vec3 p2 = p3 + up;
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

float JumpArc::Length() const {
    float length = 0.0f;
    glm::vec3 previous = Point(0.0f);
    for (int i = 1; i <= LENGTH_PIECES; ++i) {
        const glm::vec3 next = Point(float(i) / float(LENGTH_PIECES));
        length += glm::distance(previous, next);
        previous = next;
    }
    return length;
}

} // namespace game
