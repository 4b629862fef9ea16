#pragma once

#include "engine/anim/AnimatorIKHandler.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/movement/MovementAnimation.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Animator;
class Material;
class Renderer;
class Tween;
} // namespace engine

namespace game {

class AnimatorEvents;
class BaseWeapon;
class LookAtObjectController;
class Unit;

// The unit's visible figure. It owns the weapon objects and moves them between the back
// (stowed), the hip (the gun) and the hand (the melee weapon and the shield) when the behaviour
// changes; drives the figure's animation parameters (weapon kind, run speed, melee swing,
// jumps, falls, hits); points the head and the gun at the target; flashes white when hit; and
// becomes a ragdoll at death. It sits on the model object under the unit, beside the Animator,
// the AnimatorEvents and the LookAtObjectController.
class ModelController : public engine::Component,
                        public MovementAnimation,
                        public engine::AnimatorIKHandler {
public:
    // Which weapon is drawn; indexes the weapon templates.
    enum class WeaponType { Melee = 0, Range = 1, Defence = 2 };

    // The animation parameters the figure's controller offers.
    static constexpr const char* WEAPON = "Weapon";              // int: the drawn kind, -1 none
    static constexpr const char* SWITCH_WEAPON = "SwitchWeapon"; // trigger
    static constexpr const char* SPEED = "Speed";                // float
    static constexpr const char* ATTACK = "Attack";              // bool: a melee swing
    static constexpr const char* JUMP_TRIGGER = "JumpTrigger";
    static constexpr const char* LAND_TRIGGER = "LandTrigger";
    static constexpr const char* FALL_TRIGGER = "FallTrigger";
    static constexpr const char* GET_HIT = "GetHit";
    static constexpr int AIM_LAYER = 1;               // the upper body, which aims
    static constexpr const char* VIEW_CHILD = "View"; // the visible part of a weapon object
    static constexpr float SWITCH_TIME = 0.2f;        // seconds a switch lasts without a clip event
    static constexpr int RAGDOLL_LAYER = 12;
    static constexpr int HIT_FLASHES = 2;                // white flashes a hit shows
    static constexpr float HIT_FLASH_STEP = 0.05f;       // seconds white, then as many in colour
    static constexpr float AIM_TURN_TIME = 0.2f;         // seconds the gun takes to turn to its aim
    static constexpr float MELEE_HIT_FX_LIFETIME = 2.0f; // seconds a blow's effect is kept
    static constexpr const char* HIT_FLASH_COLOR = "HitFlash"; // the palette's name for it

    ModelController() = default;
    // A copy has the designer settings only: no weapons, no owner.
    ModelController(const ModelController& other);

    // Called by the unit before its first frame: makes the weapon objects (all stowed) and
    // turns the ragdoll off.
    void Init(Unit& unit);

    // Draws the weapon of that kind and stows the one drawn before; a switch lasts until the
    // clip's switch-end event or SWITCH_TIME, whichever comes first. Drawing the kind already
    // drawn does nothing.
    void SwitchWeapon(WeaponType type);
    bool IsSwitching() const { return _switchingWeapon; }
    // Stows every weapon.
    void Disarm();
    // Starts a melee swing; action runs at the clip's hit moment. Ignored during a swing.
    void MeleeAttack(std::function<void()> action);
    // A hit landed: flash and the hit animation. Called by Health on every accepted hit. A hit
    // during a flash does not start another.
    void GetHit();
    // On: the animation stops, every body of the figure (the bones') falls freely on the
    // ragdoll layer, a flash in progress ends at once, and the drawn weapon drops into the world
    // where it is. Off: animated, bodies kinematic, colliders off on layer 0.
    void SetRagdoll(bool on);

    // MovementAnimation.
    void SetSpeed(float speed) override;
    void Falling() override;
    void StartJump() override;
    void EndJump() override;

    // Aiming, on the aiming layer's inverse-kinematics pass while the unit lives.
    void OnAnimatorIK(int layerIndex) override;

    LookAtObjectController* lookController() const { return _lookController.get(); }
    engine::Animator* animator() const { return _anim.get(); }
    AnimatorEvents* animatorEvents() const { return _animEvents.get(); }
    Unit* unit() const { return _unit.get(); }
    // The drawn weapon's kind as a number, -1 before the first switch.
    int activeWeapon() const { return _activeWeapon; }
    engine::GameObject* weaponObject(WeaponType type) const;
    std::size_t weaponCount() const { return _weapons.size(); }
    BaseWeapon* rangeWeapon() const { return _rangeWeapon.get(); }
    bool isMeleeAttacking() const { return _isMeleeAttacking; }
    bool isRagdoll() const { return _ragdoll; }
    int hitCount() const { return _hitCount; } // accepted hits since Init
    bool isFlashing() const { return _flashing; }
    // The flat white materials a flash shows, one per slot of the figure's renderer.
    const std::vector<std::shared_ptr<engine::Material>>& hitMaterials() const {
        return _hitMaterials;
    }
    engine::Renderer* figureRenderer() const { return _renderer.get(); }

    engine::Transform* backBone() const { return _backBone.get(); }
    engine::Transform* handBone() const { return _handBone.get(); }
    engine::Transform* pelvis() const { return _pelvis.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void CreateWeapons();
    void StowWeapon(int index);
    void DrawWeapon(int index, engine::Transform& bone);
    engine::Transform& ViewOf(int index) const; // throws "Child not found View"
    engine::Transform& BoneOr(const engine::ObjectRef<engine::Transform>& bone) const;
    engine::Routine EndSwitchAfter(float seconds);
    void EndSwitch() { _switchingWeapon = false; }
    void MakeHitMaterials();
    engine::Routine HitFlash();
    void EndFlash(); // the figure's own materials back, the flash forgotten
    bool UnitAlive() const;
    void Aim(); // the aiming pass: gun, hands, head and the figure's heading
    void DropActiveWeapon();
    void ShowMeleeHit();

    // Designer settings.
    engine::ObjectRef<engine::Transform> _backBone; // stowed weapons
    engine::ObjectRef<engine::Transform> _handBone; // the melee weapon and the shield
    engine::ObjectRef<engine::Transform> _pelvis;   // the gun, at the hip
    std::vector<engine::AssetRef<engine::Template>> _weaponTemplates; // one per WeaponType
    engine::AssetRef<engine::Template> _meleeHitFx; // at the unit's centre when a blow lands
    bool _fastSwitch = false;                       // a stowed weapon's "View" is hidden

    engine::Ref<engine::Renderer> _renderer; // the first renderer of the figure
    std::vector<std::shared_ptr<engine::Material>> _hitMaterials; // flat white, one per slot
    engine::RoutineHandle _hitRoutine;
    bool _flashing = false; // a flash is under way: _ownMaterials hold the figure's colours
    std::vector<std::shared_ptr<engine::Material>> _ownMaterials;
    std::shared_ptr<engine::Tween> _aimTween;   // the gun's turn started by the last aiming pass
    std::vector<glm::vec3> _activeViewPosition; // each weapon's drawn local position
    std::vector<glm::quat> _activeViewRotation; // each weapon's "View" local rotation
    std::vector<engine::Ref<engine::GameObject>> _weapons;
    int _activeWeapon = -1;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<AnimatorEvents> _animEvents;
    bool _switchingWeapon = false;
    engine::RoutineHandle _switchRoutine;
    engine::Ref<BaseWeapon> _rangeWeapon;
    engine::Ref<Unit> _unit;
    bool _isMeleeAttacking = false;
    engine::Ref<LookAtObjectController> _lookController;
    bool _ragdoll = false;
    int _hitCount = 0;
};

inline constexpr std::array<engine::EnumEntry, 3> WEAPON_TYPE_NAMES = {{
    {"Melee", 0},
    {"Range", 1},
    {"Defence", 2},
}};

inline std::span<const engine::EnumEntry> EnumNames(ModelController::WeaponType) {
    return WEAPON_TYPE_NAMES;
}

} // namespace game
