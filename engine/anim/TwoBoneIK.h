#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

// Bends and turns a chain of two bones (upper arm, forearm, hand) so that the end reaches the
// target, or points straight at it when it is out of reach. The elbow bends in the plane the
// arm already has; a straight arm bends about the axis across it and the world up (or right).
// Only the rotations of upper and mid change.
void SolveTwoBoneIK(Transform& upper, Transform& mid, const Transform& end,
                    const glm::vec3& target);

// The shortest turn of `from` onto `to`, limited to maxDegrees.
glm::quat LimitedTurn(const glm::vec3& from, const glm::vec3& to, float maxDegrees);

} // namespace engine
