#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"

#include <limits>

#include <glm/vec3.hpp>

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct JointState;

// Ties the body on its object to another body (or to the world when there is none) at an
// anchor point. A joint whose reaction force goes past breakForce (or torque past breakTorque)
// breaks: it lets go for good and its component is destroyed.
class Joint : public Component {
public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* connectedBody() const { return _connectedBody.get(); }
    void SetConnectedBody(Rigidbody* body);
    // The anchor in this object's space; the connected body's anchor is where that point lies
    // in the connected body's space when the joint is made.
    const glm::vec3& anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    const glm::vec3& axis() const { return _axis; } // in this object's space
    void SetAxis(const glm::vec3& axis);
    float breakForce() const { return _breakForce; }
    void SetBreakForce(float force);
    float breakTorque() const { return _breakTorque; }
    void SetBreakTorque(float torque);
    bool broken() const { return _broken; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& reflector) override;

    JointState* state() const { return _state; }

protected:
    void MarkChanged(); // rebuild the constraint at the next step

private:
    friend class PhysicsSystem;

    JointState* _state = nullptr;
    ObjectRef<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    float _breakForce = std::numeric_limits<float>::infinity();
    float _breakTorque = std::numeric_limits<float>::infinity();
    bool _broken = false;
};

// Holds the two bodies in their relative pose when made.
class FixedJoint : public Joint {};

// Lets the bodies turn about the axis only, optionally between two angles (degrees, measured
// from the pose when made).
class HingeJoint : public Joint {
public:
    bool useLimits() const { return _useLimits; }
    float minAngle() const { return _minAngle; }
    float maxAngle() const { return _maxAngle; }
    void SetLimits(float minDegrees, float maxDegrees); // switches the limits on
    void SetUseLimits(bool use);
    float angle() const; // degrees about the axis from the pose when made; 0 when not live
    void Reflect(Reflector& reflector) override;

private:
    bool _useLimits = false;
    float _minAngle = -45.0f;
    float _maxAngle = 45.0f;
};

// A ball joint whose swing away from the axis is held inside a cone and whose twist about it is
// limited: a shoulder, a hip, a neck.
class ConeTwistJoint : public Joint {
public:
    float swingLimit() const { return _swing; } // degrees each way
    float twistLimit() const { return _twist; }
    void SetLimits(float swingDegrees, float twistDegrees);
    void Reflect(Reflector& reflector) override;

private:
    float _swing = 30.0f;
    float _twist = 20.0f;
};

} // namespace engine
