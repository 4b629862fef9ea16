#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball. Under a non-uniform scale the radius follows the largest scale axis, so the shape
// stays a ball.
class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);

    float worldRadius() const; // the radius after the object tree's scale
    Bounds bounds() const override;
    bool Contains(const glm::vec3& point) const override;
    void Reflect(Reflector& reflector) override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

} // namespace engine
