/*
 * Copies the shooter's side at construction; a null shooter leaves it empty.
 */
#include "game/units/ShootInfo.h"

#include "game/units/Unit.h"

namespace game {

ShootInfo::ShootInfo(Unit* shooter) : Shooter(shooter) {
    if (shooter) {
        Side = shooter->commandType();
    }
}

} // namespace game
