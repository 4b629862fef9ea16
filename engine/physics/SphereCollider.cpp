/*
 * Describes a ball by a local centre and radius and answers world-space queries from them. The
 * world values are computed from the transform on each call, so nothing cached can go stale when
 * the object moves.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::abs(radius);
    MarkShapeChanged();
}

float SphereCollider::worldRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    // Absolute values keep a mirrored scale from giving a negative radius: radius 0.5 under scale
    // (2, -3, 1) gives 1.5.
    return _radius * std::max(s.x, std::max(s.y, s.z));
}

Bounds SphereCollider::bounds() const {
    return Bounds(transform().TransformPoint(_center), glm::vec3(2.0f * worldRadius()));
}

bool SphereCollider::Contains(const glm::vec3& point) const {
    // A point exactly on the surface counts as inside.
    return glm::length(point - transform().TransformPoint(_center)) <= worldRadius();
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", _center);
    r.Field("radius", _radius);
    if (r.IsReading()) {
        _radius = std::abs(_radius);
    }
}

} // namespace engine
