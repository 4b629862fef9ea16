#include "game/units/ModelController.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/units/AnimatorEvents.h"
#include "game/units/BaseWeapon.h"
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

void ModelController::Start() {}

void ModelController::Update() {}

void ModelController::OnAnimatorIK(int /*layerIndex*/) {}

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

void ModelController::GetHit() {
    ++_hitCount;
    if (_anim) {
        _anim->SetTrigger(GET_HIT);
    }
}

void ModelController::SetRagdoll(bool on) {
    _ragdoll = on;
    if (_anim) {
        _anim->SetEnabled(!on);
    }
    if (on && _activeWeapon >= 0 && _activeWeapon < int(_weapons.size()) &&
        _weapons[std::size_t(_activeWeapon)]) {
        engine::Transform* unitParent = _unit ? _unit->transform().parent() : nullptr;
        _weapons[std::size_t(_activeWeapon)]->transform().SetParent(unitParent, true);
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
