/*
 * Ties the shield to the state: entering switches the figure to its defence pose and shows the
 * shield, leaving hides it. A unit without a figure still gets its shield.
 */
#include "game/units/DefenceIdleState.h"

#include "game/units/ModelController.h"
#include "game/units/Unit.h"

namespace game {

void DefenceIdleState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("shieldTemplate", _shield.shieldTemplate());
}

void DefenceIdleState::EnterState(Unit& owner) {
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Defence);
    }
    _shield.Show(owner);
}

void DefenceIdleState::ExitState(Unit& /*owner*/) {
    _shield.Hide();
}

} // namespace game
