/*
 * Keeps a box in the object's space and answers bounds and containment through the object's
 * transform. Setters flag each shape change, and sizes are made non-negative.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = glm::abs(size);
    MarkShapeChanged();
}

Bounds BoxCollider::bounds() const {
    return Bounds(_center, _size).Transformed(transform().localToWorldMatrix());
}

bool BoxCollider::Contains(const glm::vec3& point) const {
    // Testing in object space reduces a turned or scaled box to one comparison per axis; points on
    // the surface count as inside.
    const glm::vec3 local = transform().InverseTransformPoint(point) - _center;
    const glm::vec3 half = _size * 0.5f;
    return glm::all(glm::lessThanEqual(glm::abs(local), half));
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", _center);
    r.Field("size", _size);
    if (r.IsReading()) {
        _size = glm::abs(_size);
    }
}

} // namespace engine
