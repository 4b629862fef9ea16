/*
 * Holds the settings of the joints and registers each joint with the physics system while it is
 * enabled. Setters that alter the constraint only raise a dirty flag in the shared JointState,
 * leaving the rebuilding to the physics system. Before a joint has that state, they merely store
 * values for later.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include <glm/trigonometric.hpp>

namespace engine {

// A copy is a new joint: unbroken, not yet made.
Joint::Joint(const Joint& other)
    : Component(other), _connectedBody(other._connectedBody), _anchor(other._anchor),
      _axis(other._axis), _breakForce(other._breakForce), _breakTorque(other._breakTorque) {}

Joint::~Joint() {
    if (_state != nullptr) {
        if (auto* physics = world().GetSystem<PhysicsSystem>()) {
            physics->Remove(*this);
        }
    }
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody.Set(body);
    MarkChanged();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    MarkChanged();
}

void Joint::SetAxis(const glm::vec3& axis) {
    _axis = axis;
    MarkChanged();
}

// Does not raise the dirty flag, so a new threshold causes no rebuild. The default of infinity
// passes through the clamp unchanged.
void Joint::SetBreakForce(float force) {
    _breakForce = std::max(force, 0.0f);
}

void Joint::SetBreakTorque(float torque) {
    _breakTorque = std::max(torque, 0.0f);
}

// Several changes between two steps collapse into one flag, so they cost a single rebuild.
void Joint::MarkChanged() {
    if (_state != nullptr) {
        _state->dirty = true;
    }
}

void Joint::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Add(*this);
    }
}

void Joint::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Remove(*this);
    }
}

void Joint::Reflect(Reflector& r) {
    r.Field("connectedBody", _connectedBody);
    r.Field("anchor", _anchor);
    r.Field("axis", _axis);
    r.Field("breakForce", _breakForce);
    r.Field("breakTorque", _breakTorque);
}

// The order of the arguments does not matter: SetLimits(30, -10) stores -10 as the minimum and 30
// as the maximum.
void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    _minAngle = std::min(minDegrees, maxDegrees);
    _maxAngle = std::max(minDegrees, maxDegrees);
    _useLimits = true;
    MarkChanged();
}

void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    MarkChanged();
}

// The constraint exists only once both bodies are live, hence the second test.
float HingeJoint::angle() const {
    if (state() == nullptr || !state()->constraint) {
        return 0.0f;
    }
    // The cast is unchecked: whatever builds a HingeJoint's constraint must make a
    // btHingeConstraint. Bullet gives radians, so about 1.571 comes out as 90.
    return glm::degrees(
        static_cast<btHingeConstraint*>(state()->constraint.get())->getHingeAngle());
}

void HingeJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("useLimits", _useLimits);
    r.Field("minAngle", _minAngle);
    r.Field("maxAngle", _maxAngle);
}

void ConeTwistJoint::SetLimits(float swingDegrees, float twistDegrees) {
    _swing = std::max(swingDegrees, 0.0f);
    _twist = std::max(twistDegrees, 0.0f);
    MarkChanged();
}

// The base fields go first, then the two limits under names that differ from the members'.
void ConeTwistJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("swingLimit", _swing);
    r.Field("twistLimit", _twist);
}

} // namespace engine
