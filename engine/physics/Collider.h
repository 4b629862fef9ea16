#pragma once

#include "engine/core/Component.h"
#include "engine/geometry/Bounds.h"

#include <glm/vec3.hpp>

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct ColliderState;

// A shape that other shapes touch. On its own a collider is static; under (or beside) a
// Rigidbody it is part of the nearest body up the object tree, which moves it. A trigger does
// not push anything: it reports what enters, stays in and leaves it. Scale of the object tree
// scales the shape. The world pose comes from the transform, read at every physics step.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Surface response for solid contacts: Coulomb friction and restitution, both >= 0.
    float friction() const { return _friction; }
    void SetFriction(float friction);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    // The world-space box around the shape, from the transform as it is now.
    virtual Bounds bounds() const = 0;
    // Whether a world point lies inside the shape (a triangle mesh has no inside). A ray cast
    // from such a point passes through this collider.
    virtual bool Contains(const glm::vec3& point) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& reflector) override;

    // What the physics system builds the shape from; the base fields it keeps.
    ColliderState* state() const { return _state; }

protected:
    // The shape changed (size, centre, mesh): rebuild it at the next step.
    void MarkShapeChanged();

private:
    friend class PhysicsSystem;

    ColliderState* _state = nullptr; // owned by the physics system while this is enabled
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
};

} // namespace engine
