/*
 * Describes a capsule by centre, radius, total height and axis in the object's space, and derives
 * its world shape from the current transform on each query. Bounds and containment both work from
 * the centres of the two end balls and the world radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// The direction's number also serves as a vector index, so X, Y and Z must stay 0, 1 and 2.
constexpr std::array<EnumEntry, 3> DIRECTION_NAMES{{{"X", 0}, {"Y", 1}, {"Z", 2}}};

} // namespace

std::span<const EnumEntry> EnumNames(CapsuleDirection) {
    return DIRECTION_NAMES;
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::abs(radius);
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::abs(height);
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    MarkShapeChanged();
}

// The larger scale of the two axes across the capsule wins, so the section stays round under
// uneven scaling. For Y these are indices 2 and 0.
float CapsuleCollider::worldRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    const int axis = static_cast<int>(_direction);
    return _radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

// The height includes both end balls, so it never drops below the diameter; a shorter capsule
// becomes a ball.
float CapsuleCollider::worldHeight() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    return std::max(_height * s[static_cast<int>(_direction)], 2.0f * worldRadius());
}

namespace {

// The two centres of the end balls, in world space.
std::array<glm::vec3, 2> Ends(const CapsuleCollider& c) {
    glm::vec3 axis(0.0f);
    axis[static_cast<int>(c.direction())] = 1.0f;
    const glm::vec3 centre = c.transform().TransformPoint(c.center());
    const glm::vec3 along = c.transform().TransformDirection(axis);
    // A world height of 2 and radius of 0.5 put the ball centres 0.5 either side of the middle.
    const float half = 0.5f * c.worldHeight() - c.worldRadius();
    return {centre - along * half, centre + along * half};
}

} // namespace

Bounds CapsuleCollider::bounds() const {
    const auto ends = Ends(*this);
    const glm::vec3 r(worldRadius());
    return Bounds::FromMinMax(glm::min(ends[0], ends[1]) - r, glm::max(ends[0], ends[1]) + r);
}

bool CapsuleCollider::Contains(const glm::vec3& point) const {
    const auto ends = Ends(*this);
    const glm::vec3 segment = ends[1] - ends[0];
    const float length2 = glm::dot(segment, segment);
    // Finds the nearest point on the segment between the centres. For a ball the centres can
    // coincide, and the test avoids dividing by zero.
    const float t = length2 > 0.0f
                        ? std::clamp(glm::dot(point - ends[0], segment) / length2, 0.0f, 1.0f)
                        : 0.0f;
    return glm::length(point - (ends[0] + segment * t)) <= worldRadius();
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", _center);
    r.Field("radius", _radius);
    r.Field("height", _height);
    r.Field("direction", _direction);
    // Reading writes the fields directly, bypassing the setters, so the signs are dropped here.
    if (r.IsReading()) {
        _radius = std::abs(_radius);
        _height = std::abs(_height);
    }
}

} // namespace engine
