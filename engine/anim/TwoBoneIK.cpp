#include "engine/anim/TwoBoneIK.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float REACH_MARGIN = 1e-4f; // keeps the arm a hair short of straight, away from NaN

// The angle between two vectors in radians, 0 for a zero vector.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a);
    float lb = glm::length(b);
    if (la <= 0.0f || lb <= 0.0f) {
        return 0.0f;
    }
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

} // namespace

// Law of cosines for the elbow, then one turn of the whole arm onto the target.
void SolveTwoBoneIK(Transform& upper, Transform& mid, const Transform& end,
                    const glm::vec3& target) {
    const glm::vec3 a = upper.position();
    const glm::vec3 b = mid.position();
    const glm::vec3 c = end.position();
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    if (upperLength <= 0.0f || lowerLength <= 0.0f) {
        return;
    }
    const float reach =
        std::clamp(glm::length(target - a), REACH_MARGIN, upperLength + lowerLength - REACH_MARGIN);

    // The elbow's inner angle now and the one that puts the hand at `reach` from the shoulder.
    const float inner = AngleBetween(a - b, c - b);
    const float cosWanted =
        (upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
        (2.0f * upperLength * lowerLength);
    const float wanted = std::acos(std::clamp(cosWanted, -1.0f, 1.0f));

    glm::vec3 axis = glm::cross(a - b, c - b);
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(c - a, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::length(axis) < 1e-6f) {
            axis = glm::cross(c - a, glm::vec3(1.0f, 0.0f, 0.0f));
        }
    }
    axis = glm::normalize(axis);
    // Turning the forearm about a × c (at the elbow) by a positive angle opens the elbow.
    glm::quat bend = glm::angleAxis(wanted - inner, axis);
    mid.SetRotation(bend * mid.rotation());

    const glm::vec3 reached = end.position();
    glm::vec3 toEnd = reached - a;
    glm::vec3 toTarget = target - a;
    if (glm::length(toEnd) > 0.0f && glm::length(toTarget) > 0.0f) {
        upper.SetRotation(Mathf::FromToRotation(toEnd, toTarget) * upper.rotation());
    }
}

// FromToRotation, scaled back along its arc when it turns too far.
glm::quat LimitedTurn(const glm::vec3& from, const glm::vec3& to, float maxDegrees) {
    if (glm::length(from) <= 0.0f || glm::length(to) <= 0.0f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    glm::quat turn = Mathf::FromToRotation(from, to);
    float degrees = Mathf::Angle(from, to);
    if (degrees > maxDegrees && degrees > 0.0f) {
        turn = Mathf::Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, maxDegrees / degrees);
    }
    return turn;
}

} // namespace engine
