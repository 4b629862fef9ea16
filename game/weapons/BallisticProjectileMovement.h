#pragma once

#include "game/weapons/BaseProjectileMovement.h"

#include <glm/vec3.hpp>

namespace game {

// A lobbed flight along a quadratic Bezier arc from where the landing point was set to the
// landing point, its control point FlyHeight above the launch height over the horizontal
// midpoint, so the arc's top is FlyHeight / 2 above the launch. The flight takes the straight
// distance over Speed; past the landing point it keeps on along the same parabola, downward,
// until it meets something or its lifetime ends. It faces along its flight.
//
// A flight without length or without speed takes no time: the shot rests at its landing point
// (rather than dividing by a time of 0 and flying to nowhere).
class BallisticProjectileMovement : public BaseProjectileMovement {
public:
    float Speed = 20.0f;    // metres a second along the straight line to the landing point
    float FlyHeight = 2.0f; // metres

    // Starts the arc from the current position; the time to the landing point is fixed now, with
    // the speed of this moment.
    void SetTargetPosition(const glm::vec3& landing);
    // The arc at u (0 at the launch, 1 at the landing point; beyond it, the fall that follows).
    glm::vec3 PointAt(float u) const;

    void TickUpdate(float deltaTime) override;
    void Reflect(engine::Reflector& r) override;

    float flyTime() const { return _flyTime; }
    float timeToTarget() const { return _timeToTarget; }
    const glm::vec3& startPosition() const { return _startPosition; }
    const glm::vec3& targetPosition() const { return _targetPosition; }

private:
    float _flyTime = 0.0f;
    float _timeToTarget = 0.0f; // 0: no flight, the shot rests at its landing point
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _targetPosition{0.0f};
};

} // namespace game
