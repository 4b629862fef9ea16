#pragma once

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

#include <span>

namespace engine {

// The object axis a capsule stands along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
std::span<const EnumEntry> EnumNames(CapsuleDirection); // "X", "Y", "Z"

// A capsule: a cylinder with half-ball ends; height is the whole length, ends included (never
// less than twice the radius).
class CapsuleCollider : public Collider {
public:
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    // The radius and the whole height after the object tree's scale.
    float worldRadius() const;
    float worldHeight() const;
    Bounds bounds() const override;
    bool Contains(const glm::vec3& point) const override;
    void Reflect(Reflector& reflector) override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace engine
