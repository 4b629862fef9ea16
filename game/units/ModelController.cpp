#include "game/units/ModelController.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ColorPalette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/units/AnimatorEvents.h"
#include "game/units/BaseWeapon.h"
#include "game/units/ITarget.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/Unit.h"

#include <stdexcept>

namespace game {

ModelController::ModelController(const ModelController& other)
    : engine::Component(other), MovementAnimation(other), engine::AnimatorIKHandler(other),
      _backBone(other._backBone), _handBone(other._handBone), _pelvis(other._pelvis),
      _weaponTemplates(other._weaponTemplates), _meleeHitFx(other._meleeHitFx),
      _fastSwitch(other._fastSwitch) {}

void ModelController::Reflect(engine::Reflector& r) {
    r.Field("backBone", _backBone);
    r.Field("handBone", _handBone);
    r.Field("pelvis", _pelvis);
    r.Field("weaponTemplates", _weaponTemplates);
    r.Field("meleeHitFx", _meleeHitFx);
    r.Field("fastSwitch", _fastSwitch);
}

void ModelController::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void ModelController::Awake() {
    _renderer = GetComponentInChildren<engine::Renderer>(true);
    _anim = GetComponent<engine::Animator>();
    _animEvents = GetComponent<AnimatorEvents>();
    _lookController = GetComponent<LookAtObjectController>();
}

// The flash's white is made once, before the first frame.
void ModelController::Start() {
    MakeHitMaterials();
}

// One flat material in the palette's flash colour (white), shown in every slot of the figure.
void ModelController::MakeHitMaterials() {
    _hitMaterials.clear();
    auto white = std::make_shared<engine::Material>("Unlit/Color");
    white->SetName("HitFlash");
    white->SetColor(engine::ColorPalette::GetOr(HIT_FLASH_COLOR, engine::Color::White()));
    const std::size_t slots = _renderer ? _renderer->materialCount() : 0;
    _hitMaterials.assign(slots, white);
}

// Developer keys: J, K and L draw the melee weapon, the gun and the shield.
void ModelController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::J)) {
        SwitchWeapon(WeaponType::Melee);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) {
        SwitchWeapon(WeaponType::Range);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) {
        SwitchWeapon(WeaponType::Defence);
    }
}

// A flash cut short (the figure switched off, or destroyed with the level) must not leave the
// figure white when it is next seen.
void ModelController::OnDisable() {
    EndFlash();
}

// Only the aiming layer aims, and only while the unit lives.
void ModelController::OnAnimatorIK(int layerIndex) {
    if (layerIndex != AIM_LAYER || !_anim || !UnitAlive()) {
        return;
    }
    Aim();
}

bool ModelController::UnitAlive() const {
    const Unit* unit = _unit.get();
    return unit == nullptr ? !_ragdoll : unit->IsAlive();
}

// With the gun drawn: head and chest look at the look point, the gun turns to the weapon's
// target (or the look point), the hands hold it at its hand points, and the figure turns about
// the vertical only toward the look point. The figure turns first, so that the hand points are
// read where this frame leaves them.
void ModelController::Aim() {
    engine::GameObject* gun =
        _activeWeapon == int(WeaponType::Range) ? weaponObject(WeaponType::Range) : nullptr;
    if (gun == nullptr) {
        _anim->SetLookAtWeight(0.0f);
        return;
    }
    const glm::vec3 look = _lookController ? _lookController->LookPosition()
                                           : transform().position() + transform().forward();
    const glm::vec3 heading(look.x, transform().position().y, look.z);
    const glm::vec3 flat = heading - transform().position();
    if (glm::dot(flat, flat) > 1e-8f) {
        transform().SetRotation(engine::Mathf::LookRotation(flat, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    _anim->SetLookAtWeight(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    _anim->SetLookAtPosition(look);

    // The gun aims at the target's centre (its position is at its feet) when the weapon has one,
    // whatever the look controller is doing; each pass starts the turn afresh from where the gun
    // is, so the last pass's turn is ended first rather than left to fight it.
    BaseWeapon* weapon = _rangeWeapon.get();
    const ITarget* target = weapon ? weapon->target() : nullptr;
    const glm::vec3 aim = target ? target->GetCenter() : look;
    if (_aimTween) {
        _aimTween->Kill();
    }
    _aimTween = engine::Tweens::LookAt(gun->transform(), aim, AIM_TURN_TIME);

    if (weapon == nullptr) {
        return;
    }
    const std::pair<engine::IKGoal, engine::Transform*> hands[] = {
        {engine::IKGoal::LeftHand, weapon->leftHand()},
        {engine::IKGoal::RightHand, weapon->rightHand()},
    };
    for (const auto& [goal, point] : hands) {
        if (point == nullptr) {
            continue;
        }
        _anim->SetIKPositionWeight(goal, 1.0f);
        _anim->SetIKRotationWeight(goal, 1.0f);
        _anim->SetIKPosition(goal, point->position());
        _anim->SetIKRotation(goal, point->rotation());
    }
}

void ModelController::Init(Unit& unit) {
    _unit = &unit;
    CreateWeapons();
    SetRagdoll(false);
}

engine::Transform& ModelController::BoneOr(const engine::ObjectRef<engine::Transform>& bone) const {
    return bone ? *bone : transform();
}

engine::Transform& ModelController::ViewOf(int index) const {
    engine::GameObject* weapon = _weapons[std::size_t(index)].get();
    engine::Transform* view = weapon ? weapon->transform().Find(VIEW_CHILD) : nullptr;
    if (!view) {
        throw std::runtime_error(std::string("Child not found ") + VIEW_CHILD);
    }
    return *view;
}

void ModelController::CreateWeapons() {
    for (const engine::Ref<engine::GameObject>& weapon : _weapons) {
        if (weapon) {
            engine::Destroy(weapon.get());
        }
    }
    _weapons.clear();
    _activeViewPosition.clear();
    _activeViewRotation.clear();
    engine::Transform& back = BoneOr(_backBone);
    for (const engine::AssetRef<engine::Template>& source : _weaponTemplates) {
        if (!source) {
            _weapons.emplace_back();
            _activeViewPosition.emplace_back(0.0f);
            _activeViewRotation.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        engine::GameObject* weapon = engine::Assets::Instantiate(*source, &back.gameObject());
        _weapons.emplace_back(weapon);
        _activeViewPosition.push_back(weapon->transform().localPosition());
        _activeViewRotation.push_back(ViewOf(int(_weapons.size()) - 1).localRotation());
        StowWeapon(int(_weapons.size()) - 1);
    }
    _activeWeapon = -1;
    const std::size_t rangeIndex =
        _weapons.size() == 3 ? std::size_t(WeaponType::Range) : std::size_t(0);
    if (rangeIndex < _weapons.size() && _weapons[rangeIndex]) {
        _rangeWeapon = _weapons[rangeIndex]->GetComponentInChildren<BaseWeapon>(true);
    }
}

void ModelController::StowWeapon(int index) {
    engine::GameObject* weapon = _weapons[std::size_t(index)].get();
    if (!weapon) {
        return;
    }
    weapon->transform().SetParent(&BoneOr(_backBone), false);
    weapon->transform().SetLocalPositionAndRotation(glm::vec3(0.0f),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Transform& view = ViewOf(index);
    view.SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (_fastSwitch) {
        view.gameObject().SetActive(false);
    }
}

void ModelController::DrawWeapon(int index, engine::Transform& bone) {
    engine::GameObject* weapon = _weapons[std::size_t(index)].get();
    if (!weapon) {
        return;
    }
    weapon->transform().SetParent(&bone, false);
    weapon->transform().SetLocalPosition(_activeViewPosition[std::size_t(index)]);
    engine::Transform& view = ViewOf(index);
    view.SetLocalRotation(_activeViewRotation[std::size_t(index)]);
    if (_fastSwitch) {
        view.gameObject().SetActive(true);
    }
}

void ModelController::SwitchWeapon(WeaponType type) {
    const int index = int(type);
    if (index == _activeWeapon) {
        return;
    }
    if (_anim) {
        _anim->SetInteger(WEAPON, index);
    }
    _switchingWeapon = true;
    if (_activeWeapon >= 0 && _activeWeapon < int(_weapons.size())) {
        StowWeapon(_activeWeapon);
    }
    _activeWeapon = index;
    if (index < int(_weapons.size())) {
        DrawWeapon(index, type == WeaponType::Range ? BoneOr(_pelvis) : BoneOr(_handBone));
    }
    engine::Ref<ModelController> self(this);
    if (_animEvents) {
        _animEvents->SetSwitchEndAction([self] {
            if (self) {
                self->EndSwitch();
            }
        });
    }
    if (_anim) {
        _anim->SetTrigger(SWITCH_WEAPON);
    }
    StopRoutine(_switchRoutine);
    _switchRoutine = StartRoutine(EndSwitchAfter(SWITCH_TIME));
}

engine::Routine ModelController::EndSwitchAfter(float seconds) {
    co_await engine::Seconds{seconds};
    EndSwitch();
}

void ModelController::Disarm() {
    for (int i = 0; i < int(_weapons.size()); ++i) {
        StowWeapon(i);
    }
    if (_anim) {
        _anim->SetInteger(WEAPON, -1);
        _anim->SetTrigger(SWITCH_WEAPON);
    }
}

// Without clip events (a stand-in figure) the blow lands at once.
void ModelController::MeleeAttack(std::function<void()> action) {
    if (_isMeleeAttacking) {
        return;
    }
    if (!_animEvents) {
        if (action) {
            action();
        }
        return;
    }
    _isMeleeAttacking = true;
    engine::Ref<ModelController> self(this);
    _animEvents->SetHitAction([self, action = std::move(action)] {
        if (self) {
            self->ShowMeleeHit();
        }
        if (action) {
            action();
        }
        if (self) {
            if (self->_anim) {
                self->_anim->SetBool(ATTACK, false);
            }
            self->_isMeleeAttacking = false;
        }
    });
    if (_anim) {
        _anim->SetBool(ATTACK, true);
    }
}

// The blow's effect at the unit's centre, turned as its template is, on the figure; a one-shot
// effect, so it goes once it has played rather than piling up on the figure blow after blow.
void ModelController::ShowMeleeHit() {
    if (!_meleeHitFx) {
        return;
    }
    engine::GameObject* effect = engine::Assets::Instantiate(*_meleeHitFx, &gameObject());
    if (const Unit* unit = _unit.get()) {
        effect->transform().SetPosition(unit->GetCenter());
    }
    engine::Destroy(effect, MELEE_HIT_FX_LIFETIME);
}

void ModelController::GetHit() {
    ++_hitCount;
    if (!_flashing) {
        _hitRoutine = StartRoutine(HitFlash());
    }
    if (_anim) {
        _anim->SetTrigger(GET_HIT);
    }
}

// Two white flashes of HIT_FLASH_STEP each, with as long in colour after each. A unit found dead
// at the start of a flash gets its colours back and flashes no more.
engine::Routine ModelController::HitFlash() {
    engine::Renderer* renderer = _renderer.get();
    if (renderer == nullptr || _ragdoll) {
        co_return;
    }
    if (_hitMaterials.size() != renderer->materialCount()) {
        MakeHitMaterials();
    }
    _flashing = true;
    _ownMaterials = renderer->sharedMaterials();
    for (int flash = 0; flash < HIT_FLASHES && _flashing; ++flash) {
        if (!UnitAlive() || !_renderer) {
            break;
        }
        _renderer->SetSharedMaterials(_hitMaterials);
        co_await engine::Seconds{HIT_FLASH_STEP};
        if (!_flashing) {
            co_return; // ended from outside, colours already back
        }
        if (_renderer) {
            _renderer->SetSharedMaterials(_ownMaterials);
        }
        co_await engine::Seconds{HIT_FLASH_STEP};
    }
    EndFlash();
}

void ModelController::EndFlash() {
    if (!_flashing) {
        return;
    }
    _flashing = false;
    if (engine::Renderer* renderer = _renderer.get()) {
        renderer->SetSharedMaterials(_ownMaterials);
    }
    _ownMaterials.clear();
}

// Bodies first, so that the colliders switched on next join dynamic bodies. Every body and
// collider of the figure counts, switched-off objects' too: a stowed weapon's collider joins the
// bone it hangs from.
void ModelController::SetRagdoll(bool on) {
    _ragdoll = on;
    if (_anim) {
        _anim->SetEnabled(!on);
    }
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetIsKinematic(!on);
        if (on) {
            body->WakeUp();
        }
    }
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetEnabled(on);
        collider->gameObject().SetLayer(on ? RAGDOLL_LAYER : 0);
    }
    if (!on) {
        return;
    }
    EndFlash(); // a dead body shows its own colours at once
    if (_aimTween) {
        _aimTween->Kill();
        _aimTween.reset();
    }
    DropActiveWeapon();
}

// The drawn weapon leaves the body for the unit's parent where it is; a body of its own (kept
// switched off while it is carried, so that a carried weapon is part of the bone it hangs from)
// lets it fall and come to rest where the body dropped it.
void ModelController::DropActiveWeapon() {
    if (_activeWeapon < 0 || _activeWeapon >= int(_weapons.size())) {
        return;
    }
    engine::GameObject* weapon = _weapons[std::size_t(_activeWeapon)].get();
    if (weapon == nullptr) {
        return;
    }
    engine::Transform* unitParent = _unit ? _unit->transform().parent() : nullptr;
    weapon->transform().SetParent(unitParent, true);
    if (auto* body = weapon->GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->SetEnabled(true);
        body->WakeUp();
    }
}

engine::GameObject* ModelController::weaponObject(WeaponType type) const {
    const std::size_t index = std::size_t(type);
    return index < _weapons.size() ? _weapons[index].get() : nullptr;
}

void ModelController::SetSpeed(float speed) {
    if (_anim) {
        _anim->SetFloat(SPEED, speed);
    }
}

void ModelController::Falling() {
    if (_anim) {
        _anim->SetLayerWeight(AIM_LAYER, 0.0f);
        _anim->SetTrigger(FALL_TRIGGER);
    }
}

void ModelController::StartJump() {
    if (_anim) {
        _anim->ResetTrigger(JUMP_TRIGGER);
        _anim->ResetTrigger(LAND_TRIGGER);
        _anim->SetTrigger(JUMP_TRIGGER);
    }
}

void ModelController::EndJump() {
    if (_anim) {
        _anim->SetTrigger(LAND_TRIGGER);
    }
}

} // namespace game
