/*
 * Keeps a collider's registration with its world's physics system in step with its enabled state,
 * and passes on changes to its surface or shape. Enabling adds it; disabling or destruction
 * removes it. The _state pointer is the link between the two: while it is null, setters just store
 * their values and nothing is queued.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace engine {

// A copy is not registered anywhere until it is enabled on its own object.
Collider::Collider(const Collider& other)
    : Component(other), _isTrigger(other._isTrigger), _friction(other._friction),
      _bounciness(other._bounciness) {}

// Covers a collider destroyed while still registered. The derived shape is already gone here, so
// Remove must not call bounds() or Contains() on it.
Collider::~Collider() {
    if (_state != nullptr) {
        if (auto* physics = world().GetSystem<PhysicsSystem>()) {
            physics->Remove(*this);
        }
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger != trigger) {
        _isTrigger = trigger;
        MarkShapeChanged();
    }
}

void Collider::SetFriction(float friction) {
    _friction = std::max(friction, 0.0f);
    MarkShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = std::max(bounciness, 0.0f);
    MarkShapeChanged();
}

// Null also for a collider that is not registered, even when a Rigidbody sits above it.
Rigidbody* Collider::attachedRigidbody() const {
    return _state != nullptr && _state->body != nullptr ? _state->body->body : nullptr;
}

void Collider::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Add(*this);
    }
}

void Collider::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Remove(*this);
    }
}

void Collider::MarkShapeChanged() {
    if (_state != nullptr) {
        if (auto* physics = world().GetSystem<PhysicsSystem>()) {
            physics->ShapeChanged(*this);
        }
    }
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", _isTrigger);
    r.Field("friction", _friction);
    r.Field("bounciness", _bounciness);
    // Reading writes the fields directly, past the setters, so their clamp is repeated here: a
    // friction of -0.2 becomes 0.
    if (r.IsReading()) {
        _friction = std::max(_friction, 0.0f);
        _bounciness = std::max(_bounciness, 0.0f);
        MarkShapeChanged();
    }
}

} // namespace engine
