/*
 * Draws the gun on entry, then each frame waits out the weapon switch, looks up the nearest
 * visible unit and fires if it is in the ranged band. The look point is put back to rest at the
 * end of each such frame and on exit.
 */
#include "game/units/ShootIdleState.h"

#include "game/units/BaseWeapon.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/Unit.h"

namespace game {

namespace {

void RestLook(Unit& owner) {
    if (ModelController* model = owner.modelController(); model && model->lookController()) {
        model->lookController()->SetDefaultState();
    }
}

} // namespace

void ShootIdleState::EnterState(Unit& owner) {
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Range);
    }
}

void ShootIdleState::ExitState(Unit& owner) {
    RestLook(owner);
}

void ShootIdleState::UpdateState(Unit& owner) {
    ModelController* model = owner.modelController();
    if (model && model->IsSwitching()) {
        return;
    }
    Unit* unit = owner.GetNearbyVisibleTarget<Unit>();
    BaseWeapon* weapon = owner.weapon();
    // The band ignores the sign of the offset, so a target behind the owner counts too.
    if (unit && weapon &&
        owner.rangeVisibleSpace().Contains(unit->GetPosition().z - owner.GetPosition().z)) {
        weapon->SetTarget(unit);
        weapon->Shoot();
    }
    RestLook(owner);
}

} // namespace game
