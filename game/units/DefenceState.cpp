/*
 * Switches a unit's defence on and off around the state: entering selects the defence weapon,
 * raises the shield and blocks default damage, while leaving lowers the shield and lifts the block
 * but does not touch the weapon. A unit without a model, health or movement skips that part.
 */
#include "game/units/DefenceState.h"

#include "game/movement/PlayerMovement.h"
#include "game/units/Health.h"
#include "game/units/ModelController.h"
#include "game/units/Unit.h"

namespace game {

void DefenceState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("shieldTemplate", _shield.shieldTemplate());
}

void DefenceState::EnterState(Unit& owner) {
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Defence);
    }
    _shield.Show(owner);
    if (Health* health = owner.health()) {
        health->SetBlockDefaultDamage(true);
    }
}

void DefenceState::ExitState(Unit& owner) {
    _shield.Hide();
    if (Health* health = owner.health()) {
        health->SetBlockDefaultDamage(false);
    }
}

void DefenceState::UpdateState(Unit& owner) {
    if (PlayerMovement* movement = owner.movement()) {
        movement->Run();
    }
}

} // namespace game
