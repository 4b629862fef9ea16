#include "game/movement/PlayerMovement.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/MovementAnimation.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {

PlayerMovement::PlayerMovement(const PlayerMovement& other)
    : engine::Component(other), _speed(other._speed), _stayDistance(other._stayDistance),
      _obstacleMask(other._obstacleMask) {}

void PlayerMovement::Reflect(engine::Reflector& r) {
    r.Field("speed", _speed);
    r.Field("stayDistance", _stayDistance);
    r.Field("obstacleMask", _obstacleMask);
}

// The figure may sit on a child (the model), so it is looked for below as well.
void PlayerMovement::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
    if (auto* animation = GetComponentInChildren<MovementAnimation>(true)) {
        _animation = dynamic_cast<engine::Component*>(animation);
    }
}

MovementAnimation* PlayerMovement::Animation() const {
    return dynamic_cast<MovementAnimation*>(_animation.get());
}

float PlayerMovement::currentSpeed() const {
    return _rigidbody ? glm::length(_rigidbody->velocity()) : 0.0f;
}

void PlayerMovement::Run() {
    if (_inJump || _inFalling) {
        return;
    }
    const engine::Transform& self = transform();
    if (engine::Physics::Raycast(self.position(), self.forward(), _stayDistance, _obstacleMask)) {
        Stay();
        return;
    }
    const float vertical = _rigidbody ? _rigidbody->velocity().y : 0.0f;
    const glm::vec3 velocity(0.0f, vertical, _speed);
    if (_rigidbody) {
        _rigidbody->SetVelocity(velocity);
    }
    if (MovementAnimation* animation = Animation()) {
        // A run speed of 0 would make every pace infinite; such a unit simply shows no run.
        animation->SetSpeed(_speed != 0.0f ? glm::length(velocity) / _speed : 0.0f);
    }
}

void PlayerMovement::Stay() {
    if (MovementAnimation* animation = Animation()) {
        animation->SetSpeed(0.0f);
    }
    if (_rigidbody) {
        _rigidbody->SetVelocity(glm::vec3(0.0f));
    }
}

void PlayerMovement::FlyAway(const glm::vec3& targetPosition, float distance, float height) {
    const float run = _speed;
    const float toTarget = glm::distance(targetPosition, transform().position());
    float forward = toTarget < distance ? run : run - 0.1f * toTarget;
    float vertical = 0.0f;
    const glm::vec3 bottom = _collider ? _collider->bounds().min() : transform().position();
    const engine::LayerMask road = engine::LayerMask::Of(engine::Physics::NameToLayer(ROAD_LAYER));
    engine::RaycastHit below;
    if (engine::Physics::Raycast(bottom, glm::vec3(0.0f, -1.0f, 0.0f), below,
                                 engine::Physics::INFINITY_DISTANCE, road)) {
        const float gap = bottom.y - below.point.y;
        if (std::trunc(gap) != height) {
            vertical = gap < height ? 0.5f * run : -0.5f * run;
        }
    }
    if (engine::Physics::Raycast(bottom, glm::vec3(0.0f, 0.0f, 1.0f), ROAD_AHEAD_PROBE, road)) {
        forward = 0.0f;
        vertical += 0.5f * run;
    }
    const glm::vec3 velocity(0.0f, vertical, forward);
    if (_rigidbody) {
        _rigidbody->SetVelocity(velocity);
    }
    if (MovementAnimation* animation = Animation()) {
        animation->SetSpeed(run != 0.0f ? glm::length(velocity) / run : 0.0f);
    }
}

void PlayerMovement::Jump(std::shared_ptr<const JumpCurve> curve) {
    if (curve) {
        StartRoutine(JumpAlong(std::move(curve)));
    }
}

engine::Routine PlayerMovement::JumpAlong(std::shared_ptr<const JumpCurve> curve) {
    const float jumpTime = curve->GetDistance() / JUMP_SPEED;
    float elapsed = 0.0f;
    _inJump = true;
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(true);
    }
    if (MovementAnimation* animation = Animation()) {
        animation->StartJump();
    }
    while (elapsed < jumpTime) {
        transform().SetPosition(curve->GetPoint(elapsed / jumpTime));
        elapsed += engine::Time::fixedDeltaTime() * (_jumpSlowMo ? SLOW_MO_RATE : 1.0f);
        co_await engine::NextFixedStep{};
    }
    const glm::vec3 landing = curve->GetPoint(1.0f);
    transform().SetPosition(landing);
    _inJump = false;
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(false);
    }
    if (MovementAnimation* animation = Animation()) {
        animation->EndJump();
    }
    if (std::shared_ptr<engine::Template> effect = curve->LandEffect()) {
        engine::Assets::Instantiate(*effect, nullptr, landing, effect->nodes().front().rotation);
    }
    if (OnJumpEnd.HasListeners()) {
        OnJumpEnd.Invoke();
    }
    OnJumpEnd.Clear();
}

} // namespace game
