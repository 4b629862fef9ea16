#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, seen from the object that receives the hook.
struct ContactPoint {
    glm::vec3 point{0.0f};   // on the other collider's surface, world space
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider toward this one
    float separation = 0.0f; // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision hook receives: the other side of the contact. The pointers are valid for the
// duration of the hook (keep a Ref to hold on to them).
struct Collision {
    Collider* collider = nullptr;       // the other collider
    GameObject* gameObject = nullptr;   // its object
    Rigidbody* rigidbody = nullptr;     // the body it belongs to, null for a static collider
    glm::vec3 relativeVelocity{0.0f};   // the other's velocity minus this one's, before the step
    std::vector<ContactPoint> contacts; // empty in an exit hook

    const ContactPoint& GetContact(std::size_t index) const { return contacts.at(index); }
    std::size_t contactCount() const { return contacts.size(); }
};

} // namespace engine
