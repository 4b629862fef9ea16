#pragma once

#include "engine/core/Component.h"

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class PhysicsSystem;
struct BodyState;

// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,          // a push over the step, scaled by the step and divided by the mass
    Acceleration,   // as Force, ignoring the mass
    Impulse,        // an instant change of momentum, divided by the mass
    VelocityChange, // an instant change of velocity, ignoring the mass
};

// World axes a body may not move along or turn about, or'ed together.
enum RigidbodyConstraints : std::uint32_t {
    FREEZE_NONE = 0,
    FREEZE_POSITION_X = 1u << 1,
    FREEZE_POSITION_Y = 1u << 2,
    FREEZE_POSITION_Z = 1u << 3,
    FREEZE_ROTATION_X = 1u << 4,
    FREEZE_ROTATION_Y = 1u << 5,
    FREEZE_ROTATION_Z = 1u << 6,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

// A body that physics moves: the colliders on its object and on descendants without a nearer
// body are its shape. A dynamic body falls, is pushed and writes its pose to the transform after
// each step; a kinematic one is moved only by its transform and pushes dynamic bodies aside.
// Writing the transform (or an ancestor's) between steps teleports a dynamic body and moves a
// kinematic one there during the next step. Values set before the body is enabled are kept and
// applied when it is.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass); // clamped to at least 1e-4
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool gravity);
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    std::uint32_t constraints() const { return _constraints; }
    void SetConstraints(std::uint32_t constraints);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity); // frozen axes stay zero
    glm::vec3 angularVelocity() const;           // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // The pose physics holds for the body (the transform's between steps).
    glm::vec3 position() const;
    glm::quat rotation() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& reflector) override;

    BodyState* state() const { return _state; }

private:
    friend class PhysicsSystem;
    void Push(); // hands the designer values to the live body

    BodyState* _state = nullptr; // owned by the physics system while this is enabled
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    std::uint32_t _constraints = FREEZE_NONE;
    glm::vec3 _velocity{0.0f}; // kept while there is no live body
    glm::vec3 _angularVelocity{0.0f};
};

} // namespace engine
