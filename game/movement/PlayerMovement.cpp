#include "game/movement/PlayerMovement.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/MovementAnimation.h"
#include "game/movement/MovementOwner.h"
#include "game/util/Log.h"

#include <algorithm>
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
    if (auto* owner = GetComponent<MovementOwner>()) {
        _owner = dynamic_cast<engine::Component*>(owner);
    }
}

// A jump's routine stops with the object: a unit switched off in the air is no longer jumping,
// and gets its body back unless it cannot move.
void PlayerMovement::OnDisable() {
    if (!_inJump) {
        return;
    }
    _inJump = false;
    OnJumpEnd.Clear();
    if (_rigidbody && CanBeCarried()) {
        _rigidbody->SetIsKinematic(false);
    }
}

bool PlayerMovement::CanBeCarried() const {
    if (gameObject().isMarkedForDestroy()) {
        return false;
    }
    const auto* owner = dynamic_cast<const MovementOwner*>(_owner.get());
    return !owner || owner->CanMove();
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
    const glm::vec3 velocity(0.0f, vertical, _speed * slowFactor());
    if (_rigidbody) {
        _rigidbody->SetVelocity(velocity);
    }
    if (MovementAnimation* animation = Animation()) {
        // A run speed of 0 would make every pace infinite; such a unit simply shows no run.
        animation->SetSpeed(_speed != 0.0f ? glm::length(velocity) / _speed : 0.0f);
    }
}

void PlayerMovement::Slow(float power, float seconds) {
    if (!(power == power) || !(seconds > 0.0f)) {
        return;
    }
    const float factor = 1.0f - std::clamp(power, 0.0f, 1.0f);
    const double end = engine::Time::time() + double(seconds);
    if (slowFactor() < 1.0f) {
        _slowFactor = std::min(_slowFactor, factor);
        _slowEnd = std::max(_slowEnd, end);
        return;
    }
    _slowFactor = factor;
    _slowEnd = end;
}

// The slow covers the runs within its time, the last one included: a slow of 0.5 s holds back
// 25 physics steps of 0.02 s. Frame clocks that add up fall a hair short, hence the tolerance.
float PlayerMovement::slowFactor() const {
    constexpr double TOLERANCE = 1e-5;
    return engine::Time::time() <= _slowEnd + TOLERANCE ? _slowFactor : 1.0f;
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

void PlayerMovement::Fall() {
    if (_inFalling || !CanBeCarried()) {
        return;
    }
    _inFalling = true;
    if (MovementAnimation* animation = Animation()) {
        animation->Falling();
    }
}

bool PlayerMovement::Jump(std::shared_ptr<const JumpCurve> curve) {
    if (!curve || _inJump || !CanBeCarried()) {
        return false;
    }
    const float length = curve->GetDistance();
    if (!std::isfinite(length)) {
        Log::Error("Jump of \"" + gameObject().name() +
                   "\" refused: the arc's length is no number (its points are not finite)");
        return false;
    }
    _inJump = true; // at once, so that a second trigger in the same step finds the unit in the air
    StartRoutine(JumpAlong(std::move(curve), length));
    return true;
}

// The unit is placed on the arc before each physics step; the time it advances by is read
// after the step, so switching slow motion changes the rate from the next step on.
engine::Routine PlayerMovement::JumpAlong(std::shared_ptr<const JumpCurve> curve, float length) {
    const float jumpTime = length / JUMP_SPEED;
    float elapsed = 0.0f;
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(true);
    }
    if (MovementAnimation* animation = Animation()) {
        animation->StartJump();
    }
    while (elapsed < jumpTime) {
        if (!CanBeCarried()) {
            // Died in the air: its death has the body now. No landing, and nobody hears one.
            _inJump = false;
            OnJumpEnd.Clear();
            co_return;
        }
        transform().SetPosition(curve->GetPoint(elapsed / jumpTime));
        elapsed += engine::Time::fixedDeltaTime() * (_jumpSlowMo ? SLOW_MO_RATE : 1.0f);
        co_await engine::NextFixedStep{};
    }
    if (!CanBeCarried()) {
        _inJump = false;
        OnJumpEnd.Clear();
        co_return;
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
