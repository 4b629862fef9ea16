#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast found. The pointers are valid until something is destroyed.
struct RaycastHit {
    glm::vec3 point{0.0f};  // world space
    glm::vec3 normal{0.0f}; // unit, the surface's outward normal there
    float distance = 0.0f;  // from the origin along the direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, null for a static collider

    Transform* transform() const; // the collider's object's transform (or the body's)
};

// Whether a query reports trigger colliders: as the world's switch says, always, or never.
enum class QueryTriggers { UseGlobal, Collide, Ignore };

} // namespace engine
