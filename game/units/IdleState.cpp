/*
 * Entering this state tells the unit's movement, if it has one, to stay.
 */
#include "game/units/IdleState.h"

#include "game/movement/PlayerMovement.h"
#include "game/units/Unit.h"

namespace game {

void IdleState::EnterState(Unit& owner) {
    if (PlayerMovement* movement = owner.movement()) {
        movement->Stay();
    }
}

} // namespace game
