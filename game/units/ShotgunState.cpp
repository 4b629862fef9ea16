/*
 * Holds the owner still and, once the gun is drawn, deals one blast per entry to the nearest
 * visible unit within range. The spray goes through the weapon, while the damage goes straight to
 * the target's health, so neither depends on the other. Entry clears the flag that Blast sets.
 */
#include "game/units/ShotgunState.h"

#include "game/movement/PlayerMovement.h"
#include "game/units/BaseWeapon.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <cmath>
#include <stdexcept>

namespace game {

namespace {

void RestLook(Unit& owner) {
    if (ModelController* model = owner.modelController(); model && model->lookController()) {
        model->lookController()->SetDefaultState();
    }
}

} // namespace

void ShotgunState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("shootRange", _shootRange);
}

void ShotgunState::EnterState(Unit& owner) {
    _owner = &owner;
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Range);
    }
    if (BaseWeapon* weapon = owner.weapon()) {
        weapon->ResetDelay();
    }
    _shooted = false;
}

void ShotgunState::ExitState(Unit& owner) {
    RestLook(owner);
}

void ShotgunState::UpdateState(Unit& owner) {
    if (PlayerMovement* movement = owner.movement()) {
        movement->Stay();
    }
    ModelController* model = owner.modelController();
    if (model && model->IsSwitching()) {
        return;
    }
    Unit* target = owner.GetNearbyVisibleTarget<Unit>();
    // The limit is excluded and the sign ignored: with a range of 5, a target at -3 is hit and one
    // at 5 is not. A range left at 0 never fires.
    if (target && !_shooted &&
        std::abs(target->GetPosition().z - owner.GetPosition().z) < _shootRange) {
        Blast(owner, *target);
    }
    RestLook(owner);
}

// A weapon without a secondary shot (a straight gun) is a designer's mistake: it is reported
// and the blast still hits.
void ShotgunState::Blast(Unit& owner, Unit& target) {
    // Set before anything else, so the blast counts as spent even if a later step fails.
    _shooted = true;
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Range);
    }
    if (BaseWeapon* weapon = owner.weapon()) {
        weapon->SetTarget(&target);
        // Catching the error here lets the damage below still be dealt; exceptions of other kinds
        // pass through.
        try {
            weapon->ShootSecondary();
        } catch (const std::logic_error& e) {
            Log::Error("Unit \"" + owner.gameObject().path() +
                       "\": its blast is not seen: " + e.what());
        }
    }
    if (Health* health = target.health()) {
        // Half of the maximum, not of what is left: a target with 80 maximum points takes 40 even
        // when only 30 remain.
        health->ApplyDamage(DamageInfo(&owner, 0.5f * health->maxHP(), true));
    }
}

} // namespace game
