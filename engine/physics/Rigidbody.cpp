/*
 * Stores a body's settings and velocities and forwards them to a Bullet body while one is live.
 * Whether _state is null picks the path: without it, setters only store, and getters answer from
 * the stored velocity or the transform; with it, both also work on the btRigidBody. OnEnable and
 * OnDisable register and unregister the object with PhysicsSystem. Setters for mass, drag, gravity
 * and the like store the new value first and then call BodyChanged, which is given nothing but
 * this object to read from.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace engine {
namespace {

// AddForce divides by the mass, so SetMass and Reflect both keep it at or above this. Bullet also
// treats a mass of zero as a static body.
constexpr float MIN_MASS = 1e-4f;

// Zeroes the components whose freeze bit is set. xBit must be the lowest of three adjacent bits in
// x, y, z order. With FREEZE_ROTATION_X (16) as xBit, y is tested against 32 and z against 64, so
// constraints of 32 turn (1, 2, 3) into (1, 0, 3).
glm::vec3 Frozen(const glm::vec3& v, std::uint32_t constraints, std::uint32_t xBit) {
    return {(constraints & xBit) ? 0.0f : v.x, (constraints & (xBit << 1)) ? 0.0f : v.y,
            (constraints & (xBit << 2)) ? 0.0f : v.z};
}

} // namespace

// A copy carries the designer values; its motion starts from rest.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), _mass(other._mass), _drag(other._drag), _angularDrag(other._angularDrag),
      _isKinematic(other._isKinematic), _useGravity(other._useGravity),
      _constraints(other._constraints) {}

Rigidbody::~Rigidbody() {
    // A state still set here means the body is registered with the physics system, which must drop
    // it before this object's memory goes.
    if (_state != nullptr) {
        if (auto* physics = world().GetSystem<PhysicsSystem>()) {
            physics->Remove(*this);
        }
    }
}

// Does nothing without a live body. The velocities come from the stored members, not from what the
// live body is doing, so they replace its current motion.
void Rigidbody::Push() {
    if (_state == nullptr) {
        return;
    }
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->BodyChanged(*this);
    }
    _state->rigid->setLinearVelocity(ToBt(Frozen(_velocity, _constraints, FREEZE_POSITION_X)));
    _state->rigid->setAngularVelocity(
        ToBt(Frozen(_angularVelocity, _constraints, FREEZE_ROTATION_X)));
}

void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, MIN_MASS);
    if (_state != nullptr) {
        world().GetSystem<PhysicsSystem>()->BodyChanged(*this);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns early and spares all the child colliders a ShapeChanged
    // call.
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    if (_state != nullptr) {
        auto* physics = world().GetSystem<PhysicsSystem>();
        physics->BodyChanged(*this);
        // A mesh collider may be a triangle mesh only while the body is not dynamic.
        for (auto* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
            physics->ShapeChanged(*collider);
        }
    }
}

void Rigidbody::SetUseGravity(bool gravity) {
    _useGravity = gravity;
    if (_state != nullptr) {
        world().GetSystem<PhysicsSystem>()->BodyChanged(*this);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::clamp(drag, 0.0f, 1.0f);
    if (_state != nullptr) {
        world().GetSystem<PhysicsSystem>()->BodyChanged(*this);
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::clamp(drag, 0.0f, 1.0f);
    if (_state != nullptr) {
        world().GetSystem<PhysicsSystem>()->BodyChanged(*this);
    }
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
    _constraints = constraints;
    if (_state != nullptr) {
        world().GetSystem<PhysicsSystem>()->BodyChanged(*this);
        // A velocity already present on a newly frozen axis would otherwise remain, so the live
        // velocities are read back, masked and written again. The stored ones are left as they
        // are.
        _state->rigid->setLinearVelocity(ToBt(
            Frozen(ToGlm(_state->rigid->getLinearVelocity()), _constraints, FREEZE_POSITION_X)));
        _state->rigid->setAngularVelocity(ToBt(
            Frozen(ToGlm(_state->rigid->getAngularVelocity()), _constraints, FREEZE_ROTATION_X)));
    }
}

glm::vec3 Rigidbody::velocity() const {
    return _state ? ToGlm(_state->rigid->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    // The masked vector is stored as well as applied, so a frozen axis reads zero with or without
    // a live body.
    _velocity = Frozen(velocity, _constraints, FREEZE_POSITION_X);
    if (_state != nullptr) {
        _state->rigid->setLinearVelocity(ToBt(_velocity));
        // Bullet does not move a sleeping body, so a new velocity needs the body awake. Passing
        // true forces this for kinematic bodies too.
        _state->rigid->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return _state ? ToGlm(_state->rigid->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    _angularVelocity = Frozen(velocity, _constraints, FREEZE_ROTATION_X);
    if (_state != nullptr) {
        _state->rigid->setAngularVelocity(ToBt(_angularVelocity));
        _state->rigid->activate(true);
    }
}

// Force and Acceleration act over the next step; Impulse and VelocityChange at once. A kinematic
// body is not moved by forces.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) {
        return;
    }
    // With no live body there is no step for Force or Acceleration to act over, so they are
    // dropped. The instant modes add to the stored velocity: at mass 2, an Impulse of (4, 0, 0)
    // adds 2 along x. SetVelocity applies the frozen axes.
    if (_state == nullptr) {
        if (mode == ForceMode::Impulse) {
            SetVelocity(_velocity + force / _mass);
        } else if (mode == ForceMode::VelocityChange) {
            SetVelocity(_velocity + force);
        }
        return;
    }
    btRigidBody& rb = *_state->rigid;
    rb.activate(true);
    switch (mode) {
    case ForceMode::Force:
        rb.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying by it first cancels out and leaves
        // the acceleration asked for. VelocityChange below does the same with an impulse.
        rb.applyCentralForce(ToBt(force * _mass));
        break;
    case ForceMode::Impulse:
        rb.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        rb.applyCentralImpulse(ToBt(force * _mass));
        break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    // AddForce handles both cases: it ignores a kinematic body, and without a live one it changes
    // the linear velocity only. The position then has no effect, so no spin is stored.
    if (_isKinematic || _state == nullptr) {
        AddForce(force, mode);
        return;
    }
    btRigidBody& rb = *_state->rigid;
    rb.activate(true);
    // Bullet expects the offset from the centre of mass in world axes, not a world position. The
    // turning part is arm x force: an arm of (0, 1, 0) with a force of (1, 0, 0) gives a torque of
    // (0, 0, -1).
    const btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        rb.applyForce(ToBt(force), arm);
        break;
    case ForceMode::Acceleration:
        rb.applyForce(ToBt(force * _mass), arm);
        break;
    case ForceMode::Impulse:
        rb.applyImpulse(ToBt(force), arm);
        break;
    case ForceMode::VelocityChange:
        rb.applyImpulse(ToBt(force * _mass), arm);
        break;
    }
}

// Acceleration and VelocityChange ignore the mass but not the shape: the torque is scaled by
// the body's inertia so that the turn rate changes by exactly the vector given.
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic) {
        return;
    }
    // An Impulse would need the inertia, which only a live body has, so without one just
    // VelocityChange is kept.
    if (_state == nullptr) {
        if (mode == ForceMode::VelocityChange) {
            SetAngularVelocity(_angularVelocity + torque);
        }
        return;
    }
    btRigidBody& rb = *_state->rigid;
    rb.activate(true);
    const btMatrix3x3& inverseInertia = rb.getInvInertiaTensorWorld();
    // A singular inverse tensor, such as that of a body with no inverse inertia about some axis,
    // cannot be inverted. The result is then a zero torque about all axes.
    auto byInertia = [&](const glm::vec3& rate) {
        // Solve I * t = rate for t, using the inverse tensor's inverse.
        return inverseInertia.determinant() != 0.0f ? inverseInertia.inverse() * ToBt(rate)
                                                    : btVector3(0.0f, 0.0f, 0.0f);
    };
    switch (mode) {
    case ForceMode::Force:
        rb.applyTorque(ToBt(torque));
        break;
    case ForceMode::Acceleration:
        rb.applyTorque(byInertia(torque));
        break;
    case ForceMode::Impulse:
        rb.applyTorqueImpulse(ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        // Setting the velocity directly bypasses Bullet's angular factor, so the frozen axes are
        // masked here.
        rb.setAngularVelocity(rb.getAngularVelocity() +
                              ToBt(Frozen(torque, _constraints, FREEZE_ROTATION_X)));
        break;
    }
}

glm::vec3 Rigidbody::position() const {
    return _state ? ToGlm(_state->rigid->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return _state ? ToGlm(_state->rigid->getWorldTransform().getRotation())
                  : transform().rotation();
}

bool Rigidbody::IsSleeping() const {
    // Only the full sleeping state counts; a body that Bullet merely marks as wanting deactivation
    // is still reported awake.
    return _state != nullptr && _state->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    // The velocities are cleared first so that the body does not resume its old motion when woken.
    // Kinematic bodies are left alone.
    if (_state != nullptr && !_isKinematic) {
        _state->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        _state->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        _state->rigid->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (_state != nullptr) {
        _state->rigid->activate(true);
    }
}

void Rigidbody::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Remove(*this);
    }
}

namespace {

// The frozen axes as designers write them.
struct FreezeFields {
    std::uint32_t& bits;
    void Reflect(Reflector& r) {
        const char* names[6] = {"positionX", "positionY", "positionZ",
                                "rotationX", "rotationY", "rotationZ"};
        for (int i = 0; i < 6; ++i) {
            // The names follow the bit order of RigidbodyConstraints, which starts at bit 1: i = 0
            // gives 2 (FREEZE_POSITION_X) and i = 3 gives 16 (FREEZE_ROTATION_X). Reordering
            // either one breaks the match.
            const std::uint32_t bit = 1u << (i + 1);
            bool on = (bits & bit) != 0;
            r.Field(names[i], on);
            bits = on ? (bits | bit) : (bits & ~bit);
        }
    }
};

} // namespace

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", _mass);
    r.Field("drag", _drag);
    r.Field("angularDrag", _angularDrag);
    r.Field("isKinematic", _isKinematic);
    r.Field("useGravity", _useGravity);
    FreezeFields freeze{_constraints};
    r.Field("freeze", freeze);
    // Reading writes the members directly and bypasses the setters, so their limits are applied
    // again here before Push hands the values to a live body.
    if (r.IsReading()) {
        _mass = std::max(_mass, MIN_MASS);
        _drag = std::clamp(_drag, 0.0f, 1.0f);
        _angularDrag = std::clamp(_angularDrag, 0.0f, 1.0f);
        Push();
    }
}

} // namespace engine
