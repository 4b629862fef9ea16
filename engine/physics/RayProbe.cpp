/*
 * Casts one world-space ray from the object's position and stores the outcome in fields, which
 * Reflect exposes beside the settings.
 */
#include "engine/physics/RayProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

void RayProbe::Cast() {
    RaycastHit found;
    // Never UseGlobal, so the world's own trigger switch has no effect on this probe.
    _hit = Physics::Raycast(transform().position(), _direction, found, _maxDistance, _layers,
                            _hitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore);
    // found.collider is read only after a hit; a miss resets all three, leaving no stale result.
    _hitObject = _hit ? found.collider->gameObject().path() : std::string();
    _hitDistance = _hit ? found.distance : 0.0f;
    _hitPoint = _hit ? found.point : glm::vec3(0.0f);
}

void RayProbe::Reflect(Reflector& r) {
    r.Field("direction", _direction);
    r.Field("maxDistance", _maxDistance);
    r.Field("layers", _layers);
    r.Field("hitTriggers", _hitTriggers);
    r.Field("hit", _hit);
    r.Field("hitObject", _hitObject);
    r.Field("hitDistance", _hitDistance);
    r.Field("hitPoint", _hitPoint);
}

} // namespace engine
