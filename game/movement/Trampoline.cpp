#include "game/movement/Trampoline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/movement/PlayerMovement.h"

namespace game {

Trampoline::Trampoline(const Trampoline& other)
    : engine::Component(other), _jumpTrajectory(other._jumpTrajectory),
      _offsetSpeed(other._offsetSpeed), _animator(other._animator),
      _canActivate(other._canActivate), _startJumpTransform(other._startJumpTransform),
      _finishJumpTransform(other._finishJumpTransform) {}

void Trampoline::Reflect(engine::Reflector& r) {
    r.Field("jumpTrajectory", _jumpTrajectory);
    r.Field("offsetSpeed", _offsetSpeed);
    r.Field("animator", _animator);
    r.Field("canActivate", _canActivate);
    r.Field("startJumpTransform", _startJumpTransform);
    r.Field("finishJumpTransform", _finishJumpTransform);
}

nlohmann::json Trampoline::DumpState() const {
    return {{"armed", _canActivate}, {"launches", _launches}};
}

void Trampoline::Awake() {
    PushActive();
}

// The markers may stand anywhere in the trampoline's tree; the arc is fixed from here on. A
// missing marker keeps the trajectory's designed point. The animator below may have woken after
// this component, with its parameters at their defaults: it is told again.
void Trampoline::Start() {
    PushActive();
    if (const engine::Transform* start = _startJumpTransform.get()) {
        _jumpTrajectory.startPosition = start->position();
    }
    if (const engine::Transform* finish = _finishJumpTransform.get()) {
        _jumpTrajectory.finishPosition = finish->position();
    }
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        if (renderer->materialCount() > BED_SLOT) {
            _material = renderer->materials()[BED_SLOT];
            break;
        }
    }
}

void Trampoline::Update() {
    if (!_canActivate || !_material) {
        return;
    }
    const glm::vec2 offset = _material->GetTextureOffset(engine::Material::MAIN_TEXTURE);
    _material->SetTextureOffset(engine::Material::MAIN_TEXTURE,
                                offset +
                                    glm::vec2(0.0f, -_offsetSpeed * engine::Time::deltaTime()));
}

// Spent at the launch; the animator's "IsActive" keeps showing armed until something re-arms or
// disarms it, as the designers' animation expects (the push plays from the armed pose).
void Trampoline::OnTriggerStay(engine::Collider& other) {
    if (!_canActivate) {
        return;
    }
    auto* movement = other.gameObject().GetComponent<PlayerMovement>();
    if (!movement || movement->isJump() || !movement->CanBeCarried()) {
        return; // nobody to throw, or one already in the air: the charge is kept
    }
    _canActivate = false;
    if (engine::Animator* animator = _animator.get()) {
        animator->SetTrigger(PUSH_TRIGGER);
    }
    if (movement->Jump(std::make_shared<JumpTrajectory>(_jumpTrajectory))) {
        ++_launches;
    }
}

void Trampoline::SetCanActivate(bool can) {
    _canActivate = can;
    PushActive();
}

void Trampoline::PushActive() {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool(IS_ACTIVE, _canActivate);
    }
}

} // namespace game
