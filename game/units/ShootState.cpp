/*
 * Keeps the owner running and, once the gun is drawn and while automatic fire is on, picks one
 * target per frame from the nearest unit and the nearest dummy. A chosen target goes to both the
 * look controller and the weapon before the shot. With at most one candidate and none in range,
 * both are released.
 */
#include "game/units/ShootState.h"

#include "engine/physics/Collider.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/BaseWeapon.h"
#include "game/units/LevelDummy.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/Unit.h"

namespace game {

namespace {

// Signed, unlike the band test: a target behind has a negative offset and so compares as nearer
// than one ahead.
float ZOffset(const Unit& owner, const ITarget& target) {
    return target.GetPosition().z - owner.GetPosition().z;
}

bool InShootingRange(const Unit& owner, const ITarget& target) {
    return owner.rangeVisibleSpace().Contains(ZOffset(owner, target));
}

} // namespace

void ShootState::EnterState(Unit& owner) {
    _autoFire = true;
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Range);
    }
}

// Only the look is reset here; the weapon's target is left as it is.
void ShootState::ExitState(Unit& owner) {
    if (ModelController* model = owner.modelController(); model && model->lookController()) {
        model->lookController()->SetDefaultState();
    }
}

void ShootState::UpdateState(Unit& owner) {
    // Comes before the early return below, so the owner runs on during a switch or with automatic
    // fire off.
    if (PlayerMovement* movement = owner.movement()) {
        movement->Run();
    }
    ModelController* model = owner.modelController();
    if (!_autoFire || (model && model->IsSwitching())) {
        return;
    }
    Unit* unit = owner.GetNearbyVisibleTarget<Unit>();
    LevelDummy* dummy = owner.GetNearbyVisibleTarget<LevelDummy>();
    if (unit && dummy) {
        // Neither in range: the weapon keeps whatever it aimed at.
        if (ZOffset(owner, *unit) < ZOffset(owner, *dummy) && InShootingRange(owner, *unit)) {
            AimAndFire(owner, *unit);
        } else if (InShootingRange(owner, *dummy)) {
            AimAndFire(owner, *dummy);
        }
        return;
    }
    // The casts give both branches one type; with neither found the result is null and the target
    // is dropped.
    ITarget* only = unit ? static_cast<ITarget*>(unit) : static_cast<ITarget*>(dummy);
    if (only && InShootingRange(owner, *only)) {
        AimAndFire(owner, *only);
    } else {
        DropTarget(owner);
    }
}

void ShootState::AimAndFire(Unit& owner, ITarget& target) {
    ModelController* model = owner.modelController();
    if (model && model->lookController()) {
        engine::Collider* collider = target.GetCollider();
        // Looks at the collider's transform if the target has one, otherwise at that of the
        // target's own component.
        engine::Component* carrier = collider ? collider : TargetRef(&target).component();
        model->lookController()->LootAtTransform(carrier ? &carrier->transform() : nullptr,
                                                 glm::vec3(0.0f));
    }
    if (BaseWeapon* weapon = owner.weapon()) {
        weapon->SetTarget(&target);
        weapon->Shoot();
    }
}

void ShootState::DropTarget(Unit& owner) {
    if (BaseWeapon* weapon = owner.weapon()) {
        weapon->RemoveTarget();
    }
    ModelController* model = owner.modelController();
    if (model && model->lookController()) {
        model->lookController()->SetDefaultState();
    }
}

} // namespace game
