/*
 * Moves a shot along a curve computed from elapsed time, not by adding up velocity.
 * SetTargetPosition fixes the end points and duration, and each TickUpdate turns the time flown
 * into a fraction and places the shot there.
 */
#include "game/weapons/BallisticProjectileMovement.h"

#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {

void BallisticProjectileMovement::Reflect(engine::Reflector& r) {
    r.Field("speed", Speed);
    r.Field("flyHeight", FlyHeight);
}

void BallisticProjectileMovement::SetTargetPosition(const glm::vec3& landing) {
    _startPosition = transform().position();
    _targetPosition = landing;
    _flyTime = 0.0f;
    const float time = glm::distance(_startPosition, _targetPosition) / Speed;
    // 30 m at speed 20 gives 1.5 s. A zero speed yields infinity or not-a-number, which this
    // rejects along with negative times.
    _timeToTarget = std::isfinite(time) && time > 0.0f ? time : 0.0f;
}

glm::vec3 BallisticProjectileMovement::PointAt(float u) const {
    const glm::vec3& s = _startPosition;
    const glm::vec3& f = _targetPosition;
    const glm::vec3 control((s.x + f.x) * 0.5f, s.y + FlyHeight, (s.z + f.z) * 0.5f);
    const float v = 1.0f - u;
    return v * v * s + 2.0f * v * u * control + u * u * f;
}

void BallisticProjectileMovement::TickUpdate(float deltaTime) {
    _flyTime += deltaTime;
    const float u = _timeToTarget > 0.0f ? _flyTime / _timeToTarget : 1.0f;
    const glm::vec3 next = PointAt(u);
    engine::Transform& self = transform();
    const glm::vec3 step = next - self.position();
    // A step of no length has no direction to face, so the rotation stays.
    if (glm::dot(step, step) > 0.0f) {
        self.SetRotation(engine::Mathf::LookRotation(step));
    }
    self.SetPosition(next);
}

} // namespace game
