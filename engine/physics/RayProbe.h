#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

#include <string>

#include <glm/vec3.hpp>

namespace engine {

// Casts a ray from its object along a direction every physics step and keeps what it found:
// a probe for level checks and showcase scenes, whose result shows in the scene dump.
class RayProbe : public Component {
public:
    bool hit() const { return _hit; }
    const std::string& hitObject() const { return _hitObject; } // path of the object hit
    float hitDistance() const { return _hitDistance; }
    const glm::vec3& hitPoint() const { return _hitPoint; }

    void SetDirection(const glm::vec3& direction) { _direction = direction; }
    void Cast(); // casts now

    void FixedUpdate() override { Cast(); }
    void Reflect(Reflector& reflector) override;

private:
    glm::vec3 _direction{0.0f, -1.0f, 0.0f}; // in world space
    float _maxDistance = 1000.0f;
    LayerMask _layers = LayerMask::Everything();
    bool _hitTriggers = false;
    // The last cast's result.
    bool _hit = false;
    std::string _hitObject;
    float _hitDistance = 0.0f;
    glm::vec3 _hitPoint{0.0f};
};

} // namespace engine
